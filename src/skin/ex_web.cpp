#include "skin/ex_web.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "skin/qt_text.h"

#ifdef TAVOLIN_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace tavolin {

#ifdef TAVOLIN_HAVE_WEBENGINE
namespace {

constexpr int kReadTimeoutMs = 5000;
constexpr const char* kBodyStyle =
    "document.body.style.overflowX='hidden';document.body.style.overflowY='hidden';"
    "document.body.style.borderStyle='none';";

}  // namespace
#endif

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
#ifdef TAVOLIN_HAVE_WEBENGINE
  auto* view = new QWebEngineView(this);
  connect(view, &QWebEngineView::loadFinished, this, [this, view](bool) {
    loaded_ = true;
    view->page()->runJavaScript(kBodyStyle);
  });
  view_ = view;
#else
  auto* view = new QTextBrowser(this);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_ = view;
  loaded_ = true;
#endif
  view_->resize(size());
  view_->setVisible(browserVisible_);
  ShowContent();
}

void TExWebItem::ShowContent() {
  if (!view_) return;
  loaded_ = false;
  QUrl address = QUrl::fromUserInput(ToQt(address_));
#ifdef TAVOLIN_HAVE_WEBENGINE
  auto* view = static_cast<QWebEngineView*>(view_);
  if (address_.empty()) {
    view->setHtml(ToQt(html_));
  } else {
    view->setUrl(address);
  }
#else
  // The plain pane shows local documents only; for anything else it names the address.
  auto* view = static_cast<QTextBrowser*>(view_);
  if (address_.empty()) {
    view->setHtml(ToQt(html_));
  } else if (address.isLocalFile()) {
    view->setSource(address);
  } else {
    view->setPlainText(address.toDisplayString());
  }
  loaded_ = true;
#endif
}

void WriteBrowserHtml(TExWebItem& browser, const std::string& html) {
  browser.html_ = html;
  browser.address_.clear();
  browser.ShowContent();
}

void NavigateBrowser(TExWebItem& browser, const std::string& address) {
  browser.address_ = address;
  browser.ShowContent();
}

std::string ReadBrowserHtml(TExWebItem& browser) {
#ifdef TAVOLIN_HAVE_WEBENGINE
  if (auto* view = qobject_cast<QWebEngineView*>(browser.view_)) {
    QElapsedTimer clock;
    clock.start();
    while (!browser.loaded_ && clock.elapsed() < kReadTimeoutMs) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // The answer may come after we gave up waiting: it must not reach this frame then.
    struct Answer {
      QString body;
      bool given = false;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop wait;
    QPointer<QEventLoop> waiting(&wait);
    view->page()->runJavaScript("document.body ? document.body.innerHTML : ''", [answer, waiting](const QVariant& result) {
      answer->body = result.toString();
      answer->given = true;
      if (waiting) waiting->quit();
    });
    if (!answer->given) {
      QTimer::singleShot(std::max<qint64>(kReadTimeoutMs - clock.elapsed(), 100), &wait, &QEventLoop::quit);
      wait.exec();
    }
    return FromQt(answer->body);
  }
#endif
  // The plain pane keeps no document model of its own: the body is what was written, and
  // a page gone to by address is not readable.
  return browser.address_.empty() ? browser.html_ : std::string();
}

void PrepareWebEngine() {
#ifdef TAVOLIN_HAVE_WEBENGINE
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The browser's sandbox cannot run as root; for every other user it stays on.
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
#endif
}

}  // namespace tavolin
