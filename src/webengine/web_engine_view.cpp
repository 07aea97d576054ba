// The browser plugin: web panes on Qt WebEngine, loaded by the program only for skins
// with web panes.

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

#include "skin/web_view.h"

// Qt's own (exported, undeclared in public headers): the context every OpenGL context of
// the application shares with, which the browser engine draws through.
QOpenGLContext* qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tavolin {
namespace {

constexpr const char* kBodyStyle =
    "document.body.style.overflowX='hidden';document.body.style.overflowY='hidden';"
    "document.body.style.borderStyle='none';";

// Loaded before the application object, the browser engine finds the shared context
// Qt made for it; loaded later (a web pane opened after the start), it is made here,
// before the first view exists.
void ShareContextForBrowser() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

class TWebEngineView : public TWebView {
 public:
  explicit TWebEngineView(QWidget* parent) : TWebView(parent), view_(new QWebEngineView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    QObject::connect(view_, &QWebEngineView::loadFinished, this, [this](bool) {
      loaded_ = true;
      view_->page()->runJavaScript(kBodyStyle);
    });
  }

  void SetHtml(const QString& html) override {
    loaded_ = false;
    view_->setHtml(html);
  }
  void SetAddress(const QUrl& address) override {
    loaded_ = false;
    view_->setUrl(address);
  }

  void SetZoom(qreal factor) override { view_->setZoomFactor(factor); }

  std::optional<QString> ReadBody(int timeoutMs) override {
    QElapsedTimer clock;
    clock.start();
    while (!loaded_ && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The answer may come after we gave up waiting: it must not reach this frame then.
    struct Answer {
      QString body;
      bool given = false;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop wait;
    QPointer<QEventLoop> waiting(&wait);
    view_->page()->runJavaScript("document.body ? document.body.innerHTML : ''", [answer, waiting](const QVariant& result) {
      answer->body = result.toString();
      answer->given = true;
      if (waiting) waiting->quit();
    });
    if (!answer->given) {
      QTimer::singleShot(std::max<qint64>(timeoutMs - clock.elapsed(), 100), &wait, &QEventLoop::quit);
      wait.exec();
    }
    return answer->body;
  }

 private:
  QWebEngineView* view_;
  bool loaded_ = false;
};

}  // namespace
}  // namespace tavolin

extern "C" __attribute__((visibility("default"))) tavolin::TWebView* tavolin_create_web_view(QWidget* parent) {
  static const bool shared = (tavolin::ShareContextForBrowser(), true);
  (void)shared;
  return new tavolin::TWebEngineView(parent);
}
