/*
 * Keeps the requested content apart from the browser view, so that writing and navigating work
 * before the view exists. Both store their request and call ShowContent(), which does nothing
 * without a view. The first showEvent() creates the view and shows what was stored.
 */
#include "skin/ex_web.h"

#include "skin/qt_text.h"
#include "skin/skin_scale.h"
#include "skin/web_view.h"

namespace tavolin {

namespace {

constexpr int kReadTimeoutMs = 5000;

}  // namespace

TExWebItem::TExWebItem(QWidget* window) : QWidget(window) { resize(0, 0); }

void TExWebItem::SetBrowserVisible(bool on) {
  browserVisible_ = on;
  if (view_) view_->setVisible(on);
}

void TExWebItem::showEvent(QShowEvent* event) {
  if (!view_) CreateView();
  QWidget::showEvent(event);
}

void TExWebItem::resizeEvent(QResizeEvent* event) {
  if (view_) view_->resize(size());
  QWidget::resizeEvent(event);
}

void TExWebItem::CreateView() {
  view_ = CreateWebView(this);
  // Earlier resizes and visibility changes found no view to act on, so their results are applied
  // here.
  view_->resize(size());
  view_->SetZoom(SkinScale(*this));
  view_->setVisible(browserVisible_);
  ShowContent();
}

void TExWebItem::ShowContent() {
  if (!view_) return;
  if (address_.empty()) {
    view_->SetHtml(ToQt(html_));
  } else {
    view_->SetAddress(QUrl::fromUserInput(ToQt(address_)));
  }
}

void WriteBrowserHtml(TExWebItem& browser, const std::string& html) {
  browser.html_ = html;
  // ShowContent() prefers a non-empty address, which would hide the new document.
  browser.address_.clear();
  browser.ShowContent();
}

void NavigateBrowser(TExWebItem& browser, const std::string& address) {
  // html_ stays stored, so an empty address brings the written document back.
  browser.address_ = address;
  browser.ShowContent();
}

std::string ReadBrowserHtml(TExWebItem& browser) {
  if (browser.view_) {
    if (std::optional<QString> body = browser.view_->ReadBody(kReadTimeoutMs)) return FromQt(*body);
  }
  // Without a document model the body is what was written; a page gone to by address is
  // not readable.
  return browser.address_.empty() ? browser.html_ : std::string();
}

}  // namespace tavolin
