// The web browser object on the real browser engine.

#include <gtest/gtest.h>

#include "app/skin_list.h"
#include "hostobjects/web_browser_object.h"
#include "script/core/base_engine.h"
#include "skin/skin_form.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

// Opens a skin holding one webbrowser element, points a script object at that element by id and
// skin path, then drives it as a script would. Markup written through the object has to read back
// unchanged, and navigating has to replace it.
TEST(WebBrowserObject, WritesAndReadsTheDocumentAndNavigates) {
  testing::TempDir dir;
  testing::writeFile(dir / "s.xml", "<skin><webbrowser id='b' width='200' height='100'/></skin>");
  TFormList open;
  SetApplicationSkinList(&open);
  auto& form = static_cast<TSkinForm&>(open.Add(std::make_unique<TSkinForm>(dir / "s.xml")));
  form.LoadSkin();
  form.show();
  scrivel::TJBaseEngine engine;
  auto* pane = scrivel::NewObject<TWebBrowserObject>(&engine);
  pane->SetId("b");
  pane->SetSkinName(dir / "s.xml");
  ASSERT_NE(pane->Element(), nullptr);
  pane->SetSrc("<b>bold</b>");
  EXPECT_EQ(pane->Src(), "<b>bold</b>");
  scrivel::TJValueList address;
  address.AddString("about:blank");
  scrivel::TJValue result;
  scrivel::TJValue go;
  // Fetches the method as a script value, so the call takes the same native route as a script's.
  pane->GetMember("go", scrivel::TJIndexMode::Member, go);
  go.FuncValue()->CallNative(&address, result);
  EXPECT_TRUE(result.ToBoolean());
  // The blank page has an empty body, so the earlier markup is gone.
  EXPECT_EQ(pane->Src(), "");
  SetApplicationSkinList(nullptr);
}

}  // namespace
}  // namespace tavolin
