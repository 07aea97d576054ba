/*
 * Checks how a script object finds its skin element. An object is given its id first and its
 * skinName second; the write to skinName makes the lookup among the open skins, and later property
 * access goes to what was found then. The tests open skins through the fixture, bind objects with
 * Bind, and compare either the C++ pointers behind them or the error text from ErrorOf. They cover
 * duplicate ids, failed lookups and objects that outlive their window.
 */
#include <gtest/gtest.h>

#include "host_fixture.h"
#include "hostobjects/image_object.h"
#include "hostobjects/memo_object.h"
#include "hostobjects/setting_object.h"
#include "hostobjects/text_object.h"
#include "hostobjects/timer_object.h"
#include "hostobjects/web_browser_object.h"
#include "hostobjects/window_object.h"

namespace tavolin {
namespace {

using testing::ErrorOf;

class HostBindingTest : public testing::HostFixture {};

TEST_F(HostBindingTest, RegistersEveryHostClassUnderItsScriptName) {
  EXPECT_TRUE(engine.Factory().HasClass("system"));
  // These names are case-sensitive: the script class is webBrowser, while the skin files below
  // spell the element webbrowser.
  for (const char* kind : {"image", "text", "timer", "textarea", "window", "setting", "webBrowser"}) {
    SCOPED_TRACE(kind);
    scrivel::TJObject* object = New(kind);
    EXPECT_EQ(object->ClassName().Std(), kind);
    EXPECT_EQ(object->ToString().Std(), std::string("[object ") + kind + "]");
    EXPECT_TRUE(engine.Factory().GetClass(kind)->hasGlobalInstance);
  }
}

TEST_F(HostBindingTest, BindsToTheFirstWindowAndFirstElementButTheLastSetting) {
  std::string xml =
      "<skin><text id='a' value='first'/><text id='a' value='second'/>"
      "<setting id='s' defaultvalue='early' type='none'/><setting id='s' defaultvalue='late' type='none'/></skin>";
  // Both skins are written to the same s.xml, so one path matches two open windows and the order
  // of opening decides.
  TSkinForm& first = Open(xml);
  TSkinForm& second = Open(xml);
  auto* text = static_cast<TTextObject*>(Bind("text", "a", Skin()));
  EXPECT_EQ(text->Window(), &first);
  EXPECT_EQ(text->Element(), &first.Labels[0]);
  EXPECT_EQ(Text(text, "value"), "first");
  // Settings differ from elements: of two records with the same id, the later one answers, so the
  // value is "late" and not "early".
  EXPECT_EQ(Text(Bind("setting", "s", Skin()), "value"), "late");
  (void)second;
}

TEST_F(HostBindingTest, LookupIsExactAndUsesTheIdOfTheMoment) {
  Open("<skin><text id='a' value='v'/></skin>");
  struct Case {
    const char* name;
    std::function<scrivel::TJObject*()> make;
  };
  // Cuts the five characters of "s.xml" off the path and appends "S.xml", so only the case of the
  // file name differs.
  std::string upper = Skin().substr(0, Skin().size() - 5) + "S.xml";
  const Case cases[] = {
      {"path in another letter case", [&] { return Bind("text", "a", upper); }},
      {"id in another letter case", [&] { return Bind("text", "A", Skin()); }},
      {"skinName before id",
       [&] {
         // The lookup runs here, while the id is not yet set; writing the id afterwards does not
         // repeat it, so the object stays unbound.
         scrivel::TJObject* text = New("text");
         Put(text, "skinName", Skin());
         Put(text, "id", "a");
         return text;
       }},
      {"the global instance, never given a skinName", [&] { return New("text"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrivel::TJObject* text = c.make();
    EXPECT_EQ(ErrorOf([&] { Get(text, "value"); }), "EUnboundError: text object is not bound to an open skin element");
  }
}

// Whether the object holds an element (or setting record).
bool HasElement(scrivel::TJObject* object) {
  if (auto* o = dynamic_cast<TImageObject*>(object)) return o->Element();
  if (auto* o = dynamic_cast<TTextObject*>(object)) return o->Element();
  if (auto* o = dynamic_cast<TTimerObject*>(object)) return o->Element();
  if (auto* o = dynamic_cast<TMemoObject*>(object)) return o->Element();
  if (auto* o = dynamic_cast<TSettingObject*>(object)) return o->Element();
  if (auto* o = dynamic_cast<TWebBrowserObject*>(object)) return o->Element();
  // A kind without a branch above, such as window, counts as holding no element.
  return false;
}

TEST_F(HostBindingTest, FailedLookupsClearOrKeepTheElementByKind) {
  Open("<skin><image id='e' src='" + Picture("p.png", 2, 2) +
       "'/><text id='e'/><timer id='e' interval='5'/><textarea id='e'/><setting id='e' type='none'/>"
       "<webbrowser id='e'/></skin>");
  struct Case {
    const char* kind;
    bool kept;
  };
  const Case cases[] = {{"image", true},   {"text", false},   {"timer", false},
                        {"textarea", false}, {"setting", true}, {"webBrowser", true}};
  for (const Case& c : cases) {
    // The first path matches no open window; the second finds the window but no element with the
    // id "none". Both failures must treat the element alike.
    for (const std::string& path : {Skin("missing.xml"), Skin()}) {
      SCOPED_TRACE(std::string(c.kind) + " rebound to " + path);
      // A fresh object is bound for each path, because the failed lookup of the previous round may
      // have cleared its element.
      auto* object = static_cast<THostObject*>(Bind(c.kind, "e", Skin()));
      ASSERT_TRUE(HasElement(object));
      Put(object, "id", "none");
      Put(object, "skinName", path);
      EXPECT_EQ(HasElement(object), c.kept);
      // The window follows the new path even for kinds that keep their old element, so a kept
      // element can go with a null window.
      EXPECT_EQ(object->Window() != nullptr, path == Skin());
    }
  }
}

TEST_F(HostBindingTest, BindingCopiesThePicturePaths) {
  std::string picture = Picture("p.png", 3, 2);
  Open("<skin><window id='w' background='p.png'/><image id='i' src='p.png'/></skin>");
  // The skin names the picture relative to its folder, but the bound object reports the full path
  // that Picture returned.
  EXPECT_EQ(Text(Bind("window", "w", Skin()), "background"), picture);
  EXPECT_EQ(Text(Bind("image", "i", Skin()), "src"), picture);
}

TEST_F(HostBindingTest, ObjectsOfAClosedWindowAreUnboundAndNeverReachIt) {
  TSkinForm& form = Open(
      "<skin><window id='w'/><text id='t'/><image id='i'/><timer id='m'/><textarea id='a'/>"
      "<setting id='s' type='none'/><webbrowser id='b'/></skin>");
  struct Case {
    const char* kind;
    const char* id;
    const char* property;
  };
  const Case cases[] = {{"window", "w", "left"},   {"text", "t", "value"},   {"image", "i", "width"},
                        {"timer", "m", "interval"}, {"textarea", "a", "value"}, {"setting", "s", "value"},
                        {"webBrowser", "b", "left"}};
  std::vector<scrivel::TJObject*> objects;
  for (const Case& c : cases) objects.push_back(Bind(c.kind, c.id, Skin()));
  // Each property must be readable while the skin is open, so that the errors after Close can only
  // come from the closing.
  for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(ErrorOf([&] { Get(objects[i], cases[i].property); }), "");
  Close(form);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    // The integer 1 is written whatever type the property has, since the unbound check must raise
    // its error first.
    EXPECT_EQ(ErrorOf([&] { Put(objects[i], cases[i].property, 1); }),
              std::string("EUnboundError: ") + cases[i].kind + " object is not bound to an open skin element");
  }
}

}  // namespace
}  // namespace tavolin
