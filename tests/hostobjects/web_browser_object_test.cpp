/*
 * Tests the script object of a web browser pane: its src text, its go method and its placement.
 * OpenPane opens a skin with one pane and returns the binding. Go fetches the go function and
 * calls it natively, so a test can choose the exact argument types.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "hostobjects/web_browser_object.h"

namespace tavolin {
namespace {

class WebBrowserObjectTest : public testing::HostFixture {
 public:
  TWebBrowserObject* OpenPane() {
    Open("<skin><webbrowser id='b' left='1' top='2' width='30' height='20'/></skin>");
    return static_cast<TWebBrowserObject*>(Bind("webBrowser", "b", Skin()));
  }
  static scrivel::TJValue Go(scrivel::TJObject* pane, std::initializer_list<scrivel::TJValue> args) {
    scrivel::TJValue go = Get(pane, "go");
    scrivel::TJValueList list;
    for (const auto& arg : args) list.Add(arg);
    scrivel::TJValue result;
    go.FuncValue()->CallNative(args.size() ? &list : nullptr, result);
    return result;
  }
};

TEST_F(WebBrowserObjectTest, GoTakesOnlyStrings) {
  TWebBrowserObject* pane = OpenPane();
  Put(pane, "src", "<p>written</p>");
  EXPECT_EQ(Text(pane, "src"), "<p>written</p>");  // the pane is not shown: no browser yet
  EXPECT_TRUE(Go(pane, {scrivel::TJValue::String("about:blank")}).ToBoolean());
  // Going to an address drops the text written earlier.
  EXPECT_EQ(Text(pane, "src"), "");
  // A number gives the Boolean false, while a call with no argument gives undefined, so a script
  // can tell the two apart.
  scrivel::TJValue number = Go(pane, {scrivel::TJValue::Integer(5)});
  EXPECT_TRUE(number.IsBool());
  EXPECT_FALSE(number.ToBoolean());
  EXPECT_TRUE(Go(pane, {}).IsUndefined());
}

TEST_F(WebBrowserObjectTest, PlacementAndTheBrowsersOwnVisibility) {
  TWebBrowserObject* pane = OpenPane();
  EXPECT_EQ(Number(pane, "left"), 1);
  EXPECT_EQ(Number(pane, "width"), 30);
  Put(pane, "height", 25);
  EXPECT_EQ(pane->Element()->height(), 25);
  // Acts on the browser inside the pane; the pane widget itself does not become hidden.
  Put(pane, "visible", scrivel::TJValue::Bool(false));
  EXPECT_FALSE(pane->Element()->BrowserVisible());
  EXPECT_FALSE(pane->Element()->isHidden());
}

}  // namespace
}  // namespace tavolin
