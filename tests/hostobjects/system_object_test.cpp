/*
 * Tests TSystemObject through its property interface, without running script text. The fixture
 * points the object at the "laptop" fixture root so that machine readings are fixed, and Read
 * walks dotted paths from it. GetSmart calls the drive method natively, while SetDriveOpener puts
 * a FakeDrive in place of a real one. Items turns the array properties into text for comparison.
 */
#include "hostobjects/system_object.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "platform/system_info/fake_drive.h"
#include "platform/system_info/fixture_root.h"
#include "platform/system_info/number_grouping.h"
#include "script/core/base_engine.h"
#include "script/core/code_page.h"
#include "script/stdlib/array_object.h"
#include "support/qt_app.h"

namespace tavolin {
namespace {

using scrivel::TJObject;
using scrivel::TJValue;
using scrivel::TJValueList;
using systeminfo::testing::FakeDrive;

class SystemObjectTest : public ::testing::Test {
 protected:
  SystemObjectTest() {
    system = scrivel::NewObject<TSystemObject>(&engine);
    // The fixture takes its own reference and returns it in the destructor body, which runs while
    // the engine member still exists.
    system->AddRef();
    system->SetMachineRoot(fixtureRoot("laptop"));
  }
  ~SystemObjectTest() override { system->Release(); }

  // "memory.totalPhys" read the way a script reads it.
  TJValue Read(std::string_view path) {
    TJValue value = TJValue::Object(system);
    std::istringstream names{std::string(path)};
    std::string name;
    // Each pass looks up one name on the object reached so far: "memory.totalPhys" reads memory
    // from system, then totalPhys from memory. A failed step is reported with the whole path. The
    // IsObject test comes first so that a non-object is not asked for a property.
    while (std::getline(names, name, '.')) {
      TJValue next;
      EXPECT_TRUE(value.IsObject() && value.ObjectValue()->GetValue(name, next)) << path;
      value = next;
    }
    return value;
  }

  // The items of an array property as text.
  std::string Items(std::string_view path) {
    TJValue array = Read(path);
    // A property that is not an object gives "(none)" and an empty array gives "", so a test can
    // tell a missing table from an emptied one.
    if (!array.IsObject()) return "(none)";
    std::string text;
    EXPECT_TRUE(array.ObjectValue()->IsArray()) << path;
    for (const TJValue& item : static_cast<scrivel::TJArrayObject*>(array.ObjectValue())->Elements().Items())
      text += (text.empty() ? "" : ",") + item.ToString().Std();
    return text;
  }

  TJValue GetSmart(std::vector<TJValue> args) {
    TJValue method;
    EXPECT_TRUE(Read("diskDrive").ObjectValue()->GetValue("getSMART", method));
    EXPECT_EQ(method.Type(), scrivel::vtFunction);
    TJValueList list;
    for (const auto& a : args) list.Add(a);
    TJValue result;
    // A call without arguments passes a null list, not an empty one.
    method.FuncValue()->CallNative(args.empty() ? nullptr : &list, result);
    return result;
  }

  scrivel::TJBaseEngine engine;
  TSystemObject* system = nullptr;
};

TEST_F(SystemObjectTest, MachineFactsWithTheirScriptTypes) {
  struct Case {
    std::string_view path;
    scrivel::TJValueType type;
    double value;
  };
  // The type is checked as well as the value. In this table, numbers past the signed 32-bit limit
  // of 2147483647 are doubles and smaller ones are integers: 5000000000 is vtDouble, 123456789 is
  // vtInteger. The memory amounts are written as a count times 1024, so totalPhys is 16303428 *
  // 1024 = 16694710272.
  const Case cases[] = {
      {"cpu.usage", scrivel::vtInteger, 0},  // first read
      {"net.inBytes", scrivel::vtDouble, 5000000000.0},
      {"net.outBytes", scrivel::vtInteger, 123456789},
      {"memory.memoryLoad", scrivel::vtInteger, 75},
      {"memory.totalPhys", scrivel::vtDouble, 16303428.0 * 1024},
      {"memory.availPhys", scrivel::vtDouble, 4075857.0 * 1024},
      {"memory.totalPageFile", scrivel::vtDouble, 8388604.0 * 1024},
      {"memory.availPageFile", scrivel::vtDouble, 6291452.0 * 1024},
      {"battery.acLineStatus", scrivel::vtInteger, 0},
      {"battery.batteryFlag", scrivel::vtInteger, 0},
      {"battery.batteryLifePercent", scrivel::vtInteger, 60},
      {"battery.batteryLifeTime", scrivel::vtInteger, 10800},
      {"battery.batteryFullLifeTime", scrivel::vtInteger, 18000},
  };
  for (const auto& c : cases) {
    TJValue v = Read(c.path);
    EXPECT_EQ(v.Type(), c.type) << c.path;
    EXPECT_EQ(v.ToNumber(), c.value) << c.path;
  }
}

TEST_F(SystemObjectTest, SubObjectsAreReadOnlyAndNamedByClass) {
  for (std::string_view name : {"cpu", "net", "memory", "battery", "screen", "diskDrive"}) {
    TJValue sub = Read(name);
    ASSERT_TRUE(sub.IsObject()) << name;
    EXPECT_EQ(sub.ObjectValue()->ClassName().View(), name);
    // The refused write returns false, and the next line compares object pointers to show that the
    // sub-object was not replaced either.
    EXPECT_FALSE(system->SetValue(std::string(name), TJValue::Integer(1))) << name;
    EXPECT_EQ(Read(name).ObjectValue(), sub.ObjectValue()) << name;
  }
  EXPECT_EQ(system->ClassName().View(), "system");
  EXPECT_TRUE(Read("diskDrive").ObjectValue()->IsArray());
}

// Skins bind `system` first thing; that must not depend on the engine's Array maker.
TEST(SystemObject, NeedsNoArrayMaker) {
  scrivel::TJBaseEngine engine;
  // This object is not pointed at the fixture root, so the load has no known value and only its
  // type is checked.
  auto* system = scrivel::NewObject<TSystemObject>(&engine);
  TJValue load;
  EXPECT_TRUE(system->Memory()->GetValue("memoryLoad", load));
  EXPECT_EQ(load.Type(), scrivel::vtInteger);
}

TEST_F(SystemObjectTest, ScreenSize) {
  // Qt can report a screen only once an application object exists. The size depends on the machine
  // running the test, so it is just required to be positive.
  testing::EnsureQtApp();
  EXPECT_GT(Read("screen.width").ToInteger(), 0);
  EXPECT_GT(Read("screen.height").ToInteger(), 0);
}

TEST_F(SystemObjectTest, GetSmartFillsTheTablesAndKeepsThemWithoutArgument) {
  FakeDrive drive = systeminfo::testing::healthyDrive();
  // Collects each drive number the opener is asked for, which later shows whether a call reached
  // the drive at all.
  std::vector<int> asked;
  system->DiskDrive()->SetDriveOpener([&](int number) {
    asked.push_back(number);
    return systeminfo::testing::openerFor(drive);
  });
  // Taken before the call, because a script may hold on to the array and must find the new entries
  // in it.
  TJObject* ids = Read("diskDrive.attrID").ObjectValue();
  // The drive number arrives as the string "2" and must reach the opener as the integer 2.
  EXPECT_TRUE(GetSmart({TJValue::String("2")}).ToBoolean());
  EXPECT_EQ(asked, std::vector<int>{2});
  EXPECT_EQ(Read("diskDrive.attrID").ObjectValue(), ids);  // refilled, not replaced
  // The expected size depends on the user's locale: 1536 is written as "1", the separator, then
  // "536". The separator is converted from UTF-8 to the script code page so that it matches the
  // text the property returns.
  const std::string separator = scrivel::codepage::fromUtf8(systeminfo::userThousandsSeparator());
  EXPECT_EQ(Read("diskDrive.model").ToString().Std(), "FAKE");
  EXPECT_EQ(Read("diskDrive.serial").ToString().Std(), "SN0001");
  EXPECT_EQ(Read("diskDrive.size").ToString().Std(), "1" + separator + "536");
  EXPECT_EQ(Items("diskDrive.attrID"), "9");
  EXPECT_EQ(Items("diskDrive.attrName"), "Power On Count");
  EXPECT_EQ(Items("diskDrive.attrValue"), "97");
  EXPECT_EQ(Items("diskDrive.worstValue"), "97");
  EXPECT_EQ(Items("diskDrive.threshold"), "0");
  EXPECT_EQ(Items("diskDrive.rawValue"), "0x000000000001");

  // Without an argument the result is a Boolean false and nothing is touched: the opener is not
  // asked a second time, and the tables read from drive 2 stay as they were.
  TJValue noArgument = GetSmart({});
  EXPECT_EQ(noArgument.Type(), scrivel::vtBool);
  EXPECT_FALSE(noArgument.ToBoolean());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Items("diskDrive.attrID"), "9");
  EXPECT_EQ(Read("diskDrive.model").ToString().Std(), "FAKE");
}

TEST_F(SystemObjectTest, GetSmartFailuresEmptyTheTables) {
  struct Case {
    const char* name;
    std::set<FakeDrive::Key> refused;
    bool openable;
    std::string model;
  };
  // The point of failure decides what is left of the model. Without a device or an identify answer
  // it is empty. When only the threshold table is refused, identify has already succeeded, so
  // "FAKE" remains although the call returns false.
  const Case cases[] = {
      {"no such drive", {}, false, ""},
      {"identify refused", {systeminfo::testing::kIdentify}, true, ""},
      {"table refused", {systeminfo::testing::kThresholds}, true, "FAKE"},
  };
  for (const auto& c : cases) {
    FakeDrive good = systeminfo::testing::healthyDrive();
    system->DiskDrive()->SetDriveOpener([&](int) { return systeminfo::testing::openerFor(good); });
    // Fills the tables first, so that finding them empty after the failing call proves that the
    // failure cleared them.
    ASSERT_TRUE(GetSmart({TJValue::Integer(0)}).ToBoolean());

    FakeDrive drive = systeminfo::testing::healthyDrive();
    drive.refused = c.refused;
    system->DiskDrive()->SetDriveOpener([&](int) -> systeminfo::AtaDeviceOpener {
      // A null device is how an opener reports that the drive could not be opened.
      if (!c.openable) return [] { return std::unique_ptr<systeminfo::AtaDevice>(); };
      return systeminfo::testing::openerFor(drive);
    });
    EXPECT_FALSE(GetSmart({TJValue::Integer(0)}).ToBoolean()) << c.name;
    EXPECT_EQ(Read("diskDrive.model").ToString().Std(), c.model) << c.name;
    // The expected "" rather than "(none)" means that the property is still an array, only without
    // entries.
    EXPECT_EQ(Items("diskDrive.attrID"), "") << c.name;
    EXPECT_EQ(Items("diskDrive.rawValue"), "") << c.name;
  }
}

}  // namespace
}  // namespace tavolin
