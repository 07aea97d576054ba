/*
 * Lets scripts fill, size, show and navigate one web pane. Properties and the "go" method reach
 * the pane through Browser(), which Bind sets by id.
 */
#include "hostobjects/web_browser_object.h"

namespace tavolin {

TWebBrowserObject::TWebBrowserObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*)
    : TElementObject(engine, "webBrowser") {}

const scrivel::TJPropertyTable* TWebBrowserObject::Properties() const {
  using namespace scrivel::prop;
  using T = TWebBrowserObject;
  static const scrivel::TJPropertyTable table{
      String<T>("src", &T::Src, &T::SetSrc),
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      Integer<T>("height", &T::Height, &T::SetHeight),
      Integer<T>("width", &T::Width, &T::SetWidth),
      Integer<T>("left", &T::Left, &T::SetLeft),
      Integer<T>("top", &T::Top, &T::SetTop),
      Boolean<T>("visible", &T::BrowserVisible, &T::SetBrowserVisible),
  };
  return &table;
}

const scrivel::TJMethodTable* TWebBrowserObject::Methods() const {
  // The base class's table is passed in as the second argument, so the element methods stay
  // reachable beside "go".
  static const scrivel::TJMethodTable table{{
      {"go", &TWebBrowserObject::DoGo},
  }, TElementObject::Methods()};
  return &table;
}

// A failed lookup keeps the pane bound before.
void TWebBrowserObject::Bind(TSkinForm* window) {
  // A null window also leaves the earlier pane bound, unlike the text and timer objects, which
  // clear theirs.
  if (!window) return;
  if (TExWebItem* browser = window->WebBrowsers.Find(Id())) browser_.reset(browser);
}

// go(address): true once asked to navigate; false for an address that is not a string.
void TWebBrowserObject::DoGo(scrivel::TJValueList* args, scrivel::TJValue& result) {
  // With no argument the result isn't written, so the script gets whatever the caller put there
  // beforehand.
  if (scrivel::ArgCount(args) == 0) return;
  const scrivel::TJValue& address = args->Get(0);
  if (!address.IsStringLike()) {
    result.SetBool(false);
    return;
  }
  NavigateBrowser(Browser(), address.ToString().Std());
  result.SetBool(true);
}

}  // namespace tavolin
