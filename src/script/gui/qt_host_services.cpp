#include "script/gui/qt_host_services.h"

#include <QCoreApplication>

namespace scrivel::gui {

bool TQtHostServices::ProcessEvents() {
  if (QCoreApplication::closingDown()) return false;
  QCoreApplication::processEvents();
  return !QCoreApplication::closingDown();
}

}  // namespace scrivel::gui
