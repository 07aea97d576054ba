#pragma once
// A web browser pane of a skin. The browser engine is heavy, so the pane creates its view
// only when it is first shown: skins whose panes stay hidden, and the loader run without
// a display, never start it.

#include <QWidget>

#include <string>

#include "skin/skin_events.h"

namespace tavolin {

class TWebView;

class TExWebItem : public QWidget {
  Q_OBJECT
 public:
  explicit TExWebItem(QWidget* window);

  // The browser's own visibility property (separate from the control's).
  void SetBrowserVisible(bool on);
  bool BrowserVisible() const { return browserVisible_; }
  // The document last written, as code-page text.
  const std::string& WrittenHtml() const { return html_; }
  // Whether the browser view exists (it appears with the first showing).
  bool HasView() const { return view_ != nullptr; }

  TElementScript script;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend void WriteBrowserHtml(TExWebItem& browser, const std::string& html);
  friend std::string ReadBrowserHtml(TExWebItem& browser);
  friend void NavigateBrowser(TExWebItem& browser, const std::string& address);
  void CreateView();
  // Shows what was asked for last: the written document or the address.
  void ShowContent();

  std::string html_;
  std::string address_;  // empty: the pane shows html_
  TWebView* view_ = nullptr;
  bool browserVisible_ = true;
};

// Shows `html` (a document, not an address) in the pane, without scroll bars or border.
void WriteBrowserHtml(TExWebItem& browser, const std::string& html);
// Sends the pane to an address (code-page text).
void NavigateBrowser(TExWebItem& browser, const std::string& address);
// The body's inner HTML, waiting up to five seconds for the document to finish loading.
std::string ReadBrowserHtml(TExWebItem& browser);

}  // namespace tavolin
