#pragma once
// TWebBrowserObject, script class "webBrowser": fills one web pane with HTML text, reads
// the body back, and sends the pane to an address.

#include "hostobjects/element_object.h"
#include "skin/ex_web.h"

namespace tavolin {

class TWebBrowserObject : public TElementObject {
 public:
  TWebBrowserObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;
  const scrivel::TJMethodTable* Methods() const override;

  // The body's inner HTML, after waiting up to five seconds for the page.
  std::string Src() const { return ReadBrowserHtml(Browser()); }
  void SetSrc(const std::string& html) { WriteBrowserHtml(Browser(), html); }
  // The browser's own visibility, not the control's.
  bool BrowserVisible() const { return Browser().BrowserVisible(); }
  void SetBrowserVisible(bool on) { Browser().SetBrowserVisible(on); }
  TExWebItem* Element() const { return browser_.get(); }

 protected:
  void Bind(TSkinForm* window) override;
  QWidget& Control() const override { return Browser(); }

 private:
  void DoGo(scrivel::TJValueList* args, scrivel::TJValue& result);
  TExWebItem& Browser() const { return browser_.Require(*this); }
  TBoundElement<TExWebItem> browser_;
};

}  // namespace tavolin
