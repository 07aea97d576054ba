#include "script/gui/qt_host_services.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace scrivel::gui {

bool TQtHostServices::ProcessEvents() {
  if (QCoreApplication::closingDown()) return false;
  QCoreApplication::processEvents();
  return !QCoreApplication::closingDown();
}

void TQtHostServices::ProcessEventsWhileWaiting() {
  if (!QCoreApplication::closingDown()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace scrivel::gui
