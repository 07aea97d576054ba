/*
 * Tests the parts of the system object that depend on a skin: its path properties, the window it
 * belongs to, its event object, and the close, exit and update methods. New gives an object
 * without a window until skinName is set, while Bind attaches one to an open skin. Call looks a
 * method up as a property and runs it with a null argument list.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "host_fixture.h"
#include "hostobjects/system_object.h"

namespace tavolin {
namespace {

class SystemSkinTest : public testing::HostFixture {
 public:
  static scrivel::TJValue Call(scrivel::TJObject* object, const std::string& method) {
    scrivel::TJValue function = Get(object, method);
    scrivel::TJValue result;
    function.FuncValue()->CallNative(nullptr, result);
    return result;
  }
};

TEST_F(SystemSkinTest, SkinNameGivesThePathsAndBindsTheWindow) {
  TSkinForm& form = Open("<skin><window id='w'/></skin>");
  auto* system = static_cast<TSystemObject*>(New("system"));
  Put(system, "skinName", Skin());
  EXPECT_EQ(Text(system, "skinFileName"), Skin());
  EXPECT_EQ(Text(system, "skinFilePath"), dir.str());
  EXPECT_EQ(system->Window(), &form);
  // A path that belongs to no open skin is still stored and split, but the link to the window
  // drops to null.
  Put(system, "skinName", "/nowhere/x.xml");
  EXPECT_EQ(Text(system, "skinFilePath"), "/nowhere/");
  EXPECT_EQ(system->Window(), nullptr);
  Put(system, "skinFileName", "ignored");  // read-only
  EXPECT_EQ(Text(system, "skinFileName"), "/nowhere/x.xml");
}

TEST_F(SystemSkinTest, EventKeyTakesTheKeyAsText) {
  auto* system = New("system");
  scrivel::TJObject* event = Get(system, "event").ObjectValue();
  EXPECT_EQ(Number(event, "key"), 0);
  // The text is converted when it is stored, so the property reads back as an integer.
  Put(event, "key", "65");
  EXPECT_TRUE(Get(event, "key").IsInteger());
  EXPECT_EQ(Number(event, "key"), 65);
}

TEST_F(SystemSkinTest, CloseAndExitWaitForTheCallingScriptToReturn) {
  TSkinForm& form = Open("<skin><window id='w'/></skin>");
  std::vector<std::string> requests;
  form.onCloseRequested = [&] { requests.push_back("close"); };
  form.onExitRequested = [&] { requests.push_back("exit"); };
  scrivel::TJObject* system = Bind("system", "", Skin());
  EXPECT_TRUE(Call(system, "close").ToBoolean());
  EXPECT_TRUE(Call(system, "exit").ToBoolean());
  EXPECT_TRUE(requests.empty());
  // Both requests wait in the event loop and arrive in the order of the calls.
  QCoreApplication::processEvents();
  EXPECT_EQ(requests, (std::vector<std::string>{"close", "exit"}));
  EXPECT_TRUE(Call(New("system"), "close").ToBoolean());  // unbound: nothing to close
}

TEST_F(SystemSkinTest, UpdateRecomposesOnlyPerPixelAlphaWindows) {
  Open("<skin><window id='w' background='" + Picture("b.png", 4, 4) + "' layermode='true'/></skin>", "layered.xml");
  Open("<skin><window id='w'/></skin>", "plain.xml");
  // The result tells the cases apart: false for the layermode window, true for the plain one and
  // for an object without a window.
  EXPECT_FALSE(Call(Bind("system", "", Skin("layered.xml")), "update").ToBoolean());
  EXPECT_TRUE(Call(Bind("system", "", Skin("plain.xml")), "update").ToBoolean());
  EXPECT_TRUE(Call(New("system"), "update").ToBoolean());
}

}  // namespace
}  // namespace tavolin
