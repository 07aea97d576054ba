// The system object as a script sees it, through the engine component.
#include <gtest/gtest.h>

#include <string>

#include "hostobjects/system_object.h"
#include "platform/system_info/fake_drive.h"
#include "platform/system_info/fixture_root.h"
#include "script/core/scrivel.h"

namespace tavolin {
namespace {

// The machine of the laptop fixture, with a drive that answers.
class TFixtureSystemObject : public TSystemObject {
 public:
  // The engine creates the object itself from the class it is given, so the fixture root and the
  // drive opener are set here, before a script can read anything.
  TFixtureSystemObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args) : TSystemObject(engine, args) {
    SetMachineRoot(fixtureRoot("laptop"));
    DiskDrive()->SetDriveOpener([](int) { return systeminfo::testing::openerFor(drive); });
  }
  // Static, so that it outlives the openers working on it. One drive is shared by all instances,
  // and a change to it would carry over into other tests.
  static inline systeminfo::testing::FakeDrive drive = systeminfo::testing::healthyDrive();
};

// What the script prints (println ends lines with CR LF).
std::string RunScript(const std::string& source) {
  scrivel::TScrivel scrivel;
  scrivel.ImportObject("system", scrivel::TJClassInfo::Of<TFixtureSystemObject>());
  std::string output;
  scrivel.OnStdout = [&](scrivel::TJBaseScrivel&, const std::string& text) { output += text; };
  // Turns a script error into a test failure that names the script line.
  scrivel.OnError = [&](scrivel::TJBaseScrivel&, int line, const std::string& message) {
    ADD_FAILURE() << line << ": " << message;
  };
  EXPECT_TRUE(scrivel.Compile(source));
  scrivel.Run();
  return output;
}

TEST(SystemScript, LargeCountsAreOrdinaryNumbers) {
  // 4294967295 is the largest unsigned 32-bit number, so a count cut to 32 bits fails the first
  // comparison. In the third line, 5000000000 - 4999999999 prints 1.
  EXPECT_EQ(RunScript("println(system.memory.totalPhys > 4294967295);"
                "println(system.memory.totalPhys / 1024);"
                "println(system.net.inBytes - 4999999999);"
                "println(system.net.outBytes + 1);"
                "println(system.cpu.usage);"),
            "true\r\n16303428\r\n1\r\n123456790\r\n0\r\n");
}

TEST(SystemScript, DriveTablesAreArrays) {
  // ids is taken before getSMART(1), so its length of 1 afterwards shows that the same array was
  // filled.
  EXPECT_EQ(RunScript("var d = system.diskDrive;"
                "println(d.getSMART());"
                "println(d.attrID.length);"
                "var ids = d.attrID;"
                "println(d.getSMART(1));"
                "println(ids.length + ' ' + d.attrName[0] + ' ' + d.rawValue[0] + ' ' + d.model);"),
            "false\r\n0\r\ntrue\r\n1 Power On Count 0x000000000001 FAKE\r\n");
}

}  // namespace
}  // namespace tavolin
