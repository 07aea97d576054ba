#include "script/gui/vcl/vcl_action.h"

#include <QMetaMethod>

namespace scrivel::gui::vcl {

bool TVclAction::execute() {
  if (!enabled_ || !isSignalConnected(QMetaMethod::fromSignal(&TVclAction::OnExecute))) return false;
  raiseEvent(this, &TVclAction::OnExecute);
  return true;
}

bool TVclAction::update() {
  raiseEvent(this, &TVclAction::OnUpdate);
  return true;
}

}  // namespace scrivel::gui::vcl
