/*
 * Renders small skins to PNG files and reads pixels back to check shape, opacity, the use of
 * stored settings and the failure reports. The fixture first writes a half magenta picture into a
 * temporary folder, and the skins there name it as their background. RenderSkin returns 0 on
 * success and 1 on failure, with the reason in the stream passed last. The script engine factory
 * outlives a single test, so teardown resets it.
 */
#include "app/render_skin.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>

#include "skin/skin_engine.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;

// An engine whose Compile fails, so the compile error path is reached without a real script.
// RenderSkin is expected to pass on the text of ErrorReport.
class UncompilableEngine : public TSkinEngine {
 public:
  bool Compile(const std::string&) override { return false; }
  void Run() override {}
  void CallFunction(std::string_view, std::string_view) override {}
  std::string ErrorReport() const override { return "SyntaxError: Line(2) => unexpected token"; }
};

class RenderSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Left half magenta: cut out of the window.
    QImage picture(10, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) picture.setPixel(x, y, qRgb(255, 0, 255));
    }
    // BMP stores the pixels without loss, so the magenta is still exact when the skin loads the
    // picture.
    picture.save(QString::fromStdString(dir / "half.bmp"));
  }
  void TearDown() override { SetSkinEngineFactory(nullptr); }

  TempDir dir;
  std::ostringstream err;
};

TEST_F(RenderSkinTest, WritesTheShapeAndOpacityAsAlpha) {
  writeFile(dir / "s.xml", "<skin><window background=\"half.bmp\" transparency=\"128\"/></skin>");
  ASSERT_EQ(RenderSkin(dir / "s.xml", dir / "out.png", 0, TStoredSettings::Ignored, err), 0) << err.str();
  const QImage shown(QString::fromStdString(dir / "out.png"));
  ASSERT_EQ(shown.size(), QSize(10, 4));
  // Column 2 lies in the magenta half and must be fully transparent. Column 7 lies in the blue
  // half and carries the window's 128; the tolerances there leave room for rounding.
  EXPECT_EQ(qAlpha(shown.pixel(2, 1)), 0);
  EXPECT_NEAR(qAlpha(shown.pixel(7, 1)), 128, 1);
  EXPECT_NEAR(qBlue(shown.pixel(7, 1)), 255, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "s.config"));  // the user's files stay as they were
}

// The opacity the user once chose is in the store beside the skin; a rendering shows the
// skin as its file describes it unless the stored settings are asked for.
TEST_F(RenderSkinTest, StoredSettingsOnlyWhenAskedFor) {
  writeFile(dir / "s.xml", "<skin><window background=\"half.bmp\" transparency=\"128\"/></skin>");
  writeFile(dir / "s.config",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration><appSettings>"
            "<add key=\"Transparency\" value=\"255\"/></appSettings></configuration>\n");
  for (auto [stored, alpha] : {std::pair{TStoredSettings::Ignored, 128}, std::pair{TStoredSettings::Used, 255}}) {
    ASSERT_EQ(RenderSkin(dir / "s.xml", dir / "out.png", 0, stored, err), 0) << err.str();
    const QImage shown(QString::fromStdString(dir / "out.png"));
    EXPECT_NEAR(qAlpha(shown.pixel(7, 1)), alpha, 1);
  }
}

TEST_F(RenderSkinTest, FailuresExitWithOneAndTheReason) {
  EXPECT_EQ(RenderSkin(dir / "missing.xml", dir / "out.png", 0, TStoredSettings::Ignored, err), 1);
  EXPECT_NE(err.str().find("missing.xml"), std::string::npos);

  SetSkinEngineFactory([](TSkinForm&) { return std::make_unique<UncompilableEngine>(); });
  writeFile(dir / "s.xml", "<skin><window background=\"half.bmp\"/></skin>");
  // A fresh stream keeps the missing.xml message from above out of the compile checks.
  std::ostringstream compile;
  EXPECT_EQ(RenderSkin(dir / "s.xml", dir / "out.png", 0, TStoredSettings::Ignored, compile), 1);
  EXPECT_NE(compile.str().find("スクリプトをコンパイルできませんでした"), std::string::npos);
  EXPECT_NE(compile.str().find("SyntaxError: Line(2) => unexpected token"), std::string::npos);
}

}  // namespace
}  // namespace tavolin
