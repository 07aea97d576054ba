/*
 * Connects the script host's event pumping and clipboard to the Qt application. Clipboard texts
 * are converted between code-page bytes and QString on each call, and events are no longer pumped
 * once the application object is being torn down.
 */
#include "script/gui/qt_host_services.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>

#include "script/gui/qt_text.h"

namespace scrivel::gui {

bool TQtHostServices::ProcessEvents() {
  if (QCoreApplication::closingDown()) return false;
  QCoreApplication::processEvents();
  return !QCoreApplication::closingDown();
}

bool TQtHostServices::HasClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // mimeData() may be null, which counts as no text.
  return data && data->hasText();
}

std::string TQtHostServices::ClipboardText() { return fromQt(QGuiApplication::clipboard()->text()); }

void TQtHostServices::SetClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(toQt(text)); }

void TQtHostServices::ProcessEventsWhileWaiting() {
  if (!QCoreApplication::closingDown()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace scrivel::gui
