/*
 * Checks script objects bound to the setting elements of an open skin. Open builds a form from
 * skin XML, Bind attaches a script object to one element by kind, id and skin path, and Put and
 * Text go through the script properties. The outcome is then compared with the form's own Settings
 * records.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace tavolin {
namespace {

class SettingObjectTest : public testing::HostFixture {};

TEST_F(SettingObjectTest, ReadsAndWritesTheRecordShared) {
  TSkinForm& form =
      Open("<skin><setting id='colour' type='combobox' option='red,green' defaultvalue='1'/></skin>");
  scrivel::TJObject* one = Bind("setting", "colour", Skin());
  // A second binding to the same id. Writes through one are read through the other, which works
  // only if neither keeps a copy.
  scrivel::TJObject* two = Bind("setting", "colour", Skin());
  EXPECT_EQ(Text(one, "value"), "1");
  EXPECT_EQ(Text(one, "option"), "red,green");
  Put(one, "value", "0");
  Put(two, "option", "blue,black");
  EXPECT_EQ(Text(two, "value"), "0");
  EXPECT_EQ(Text(one, "option"), "blue,black");
  EXPECT_EQ(form.Settings[0].value, "0");
  EXPECT_EQ(form.Settings[0].option, "blue,black");
}

// A value the store could not keep is refused where the script sets it, not lost at exit.
TEST_F(SettingObjectTest, AValueLongerThanTheStoreKeepsIsAScriptError) {
  TSkinForm& form = Open("<skin><setting id='s' type='none' defaultvalue='old'/></skin>");
  scrivel::TJObject* setting = Bind("setting", "s", Skin());
  // One byte past the limit is the shortest value that must be refused. The record still holds
  // 'old' afterwards.
  EXPECT_EQ(testing::ErrorOf([&] { Put(setting, "value", std::string(TSetting::kMaxValueBytes + 1, 'x')); }),
            "ERangeError: setting value longer than 10000000 bytes");
  EXPECT_EQ(form.Settings[0].value, "old");
}


TEST_F(SettingObjectTest, AWindowThatReloadsItsSkinLeavesOldBindingsSafe) {
  TSkinForm& form = Open("<skin><setting id='a' type='none' defaultvalue='1'/><setting id='b' type='none'/></skin>");
  scrivel::TJObject* b = Bind("setting", "b", Skin());
  // The new skin text drops 'b' while its script object is still held, so the read after the
  // reload has no element to reach.
  testing::writeFile(Skin(), "<skin><setting id='a' type='none' defaultvalue='2'/></skin>");
  form.LoadSkin();
  EXPECT_EQ(testing::ErrorOf([&] { Get(b, "value"); }),
            "EUnboundError: setting object is not bound to an open skin element");
}

}  // namespace
}  // namespace tavolin
