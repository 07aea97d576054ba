#pragma once
// What a web pane shows its document in. The browser engine is heavy (it brings OpenGL and
// a browser of its own), so it lives in a plugin that is loaded only for skins with web
// panes; without the plugin a plain pane shows local documents.

#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

namespace tavolin {

class TWebView : public QWidget {
 public:
  using QWidget::QWidget;
  ~TWebView() override = default;

  // Shows a document (not an address), without scroll bars or border.
  virtual void SetHtml(const QString& html) = 0;
  virtual void SetAddress(const QUrl& address) = 0;
  // The body's inner HTML, waiting up to `timeoutMs` for the document to finish loading;
  // nothing when the view keeps no document model.
  virtual std::optional<QString> ReadBody(int timeoutMs) = 0;
  // Page pixels per logical pixel: a skin drawn pixel for pixel shows its page so, too. The
  // plain pane follows the window's font, which is scaled already.
  virtual void SetZoom(qreal) {}
};

// The entry point the plugin exports.
using TWebViewFactory = TWebView* (*)(QWidget* parent);
inline constexpr const char* kWebViewFactorySymbol = "tavolin_create_web_view";
inline constexpr const char* kWebEnginePluginName = "libtavolin_webengine.so";

// Loads the browser plugin once: $TAVOLIN_PLUGIN_DIR, the program's folder, then
// ../lib/tavolin beside it. Loaded before the application object exists, the browser
// engine sets itself up as it prefers; later it still works. False without the plugin.
bool LoadWebEnginePlugin();

// A view on the browser engine when the plugin is there, otherwise the plain pane.
TWebView* CreateWebView(QWidget* parent);

}  // namespace tavolin
