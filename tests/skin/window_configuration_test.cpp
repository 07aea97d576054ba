/*
 * Checks how a window's position, font, transparency and switches go to a TSetting store and come
 * back. Fields can stay unset, so the reader keeps a missing value apart from a bad one: missing
 * text leaves the field empty, while an unreadable number takes a default. A bad font colour is
 * the exception and throws.
 */
#include "skin/window_configuration.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

// Fills a store in memory without saving it; the tests read from the same object, so no file is
// needed.
std::unique_ptr<TSetting> StoreWith(const testing::TempDir& dir,
                                    std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  auto store = std::make_unique<TSetting>(dir / "skin.config");
  for (const auto& [key, value] : values) store->WriteValue(key, value);
  return store;
}

TEST(WindowConfig, WrittenValuesReadBackAfterReopening) {
  testing::TempDir dir;
  TWindowConfig written;
  written.left = -20;
  written.top = 300;
  written.fontFace = "Noto Sans";
  written.fontSize = 14;
  written.fontColor = 0x80000008;
  written.fontStyle = 5;
  written.fontCharset = 1;
  written.transparency = 127;
  {
    // The block ends before the file is opened again, so the values below can come only from what
    // Save wrote.
    TSetting store(dir / "skin.config");
    WriteWindowConfig(store, written);
    WriteSwitch(store, config_key::kSnap, true);
    WriteSwitch(store, config_key::kDoubleSize, false);
    store.Save();
  }
  TSetting reopened(dir / "skin.config");
  // System colours are stored by name, here 0x80000008 as clWindowText, and turned back into the
  // number on reading.
  EXPECT_EQ(reopened.ReadValue("Font.Color"), "clWindowText");
  const TWindowConfig read = ReadWindowConfig(reopened);
  EXPECT_EQ(read.left, -20);
  EXPECT_EQ(read.top, 300);
  EXPECT_EQ(read.fontFace, "Noto Sans");
  EXPECT_EQ(read.fontSize, 14);
  EXPECT_EQ(read.fontColor, 0x80000008u);
  EXPECT_EQ(read.fontStyle, 5);
  EXPECT_EQ(read.fontCharset, 1);
  EXPECT_EQ(read.transparency, 127);
  EXPECT_TRUE(read.snap);
  // This switch was never written, and a missing one reads as off.
  EXPECT_FALSE(read.pinToDesktop);
  EXPECT_FALSE(ReadDoubleSize(reopened));
}

TEST(WindowConfig, EmptyKeysStayUnsetAndBadNumbersTakeDefaults) {
  testing::TempDir dir;
  const auto store = StoreWith(dir, {{"Window.PosX", "abc"}, {"Window.PosY", ""}, {"Font.Size", "big"},
                                     {"Font.Charset", "x"}, {"Transparency", "300"}, {"PinToDesktop", "true"},
                                     {"Through", "1"}});
  const TWindowConfig read = ReadWindowConfig(*store);
  // "abc" yields a set value of 0, unlike the empty PosY, which stays unset.
  EXPECT_EQ(read.left, 0);
  EXPECT_FALSE(read.top);
  EXPECT_FALSE(read.fontFace);
  EXPECT_EQ(read.fontSize, kDefaultFontSize);
  EXPECT_EQ(read.fontCharset, kDefaultFontCharset);
  EXPECT_FALSE(read.fontColor);
  // The number is cut to its low byte: 300 - 256 = 44.
  EXPECT_EQ(read.transparency, 44);
  EXPECT_FALSE(read.pinToDesktop);  // only "1" switches on
  EXPECT_TRUE(read.through);
  EXPECT_TRUE(ReadDoubleSize(*store));  // enlarged unless switched off
}

TEST(WindowConfig, UnreadableFontColorIsAnError) {
  testing::TempDir dir;
  EXPECT_THROW(ReadWindowConfig(*StoreWith(dir, {{"Font.Color", "clNoSuchColour"}})), StoreValueError);
}

TEST(FontStyleBits, RoundTripsEveryCombination) {
  // Four independent bits give the 16 values from 0 to 15.
  for (int bits = 0; bits < 16; ++bits) {
    QFont font;
    SetFontStyleBits(font, bits);
    EXPECT_EQ(FontStyleBits(font), bits);
  }
}

}  // namespace
}  // namespace tavolin
