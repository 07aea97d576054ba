/*
 * Raises an action's events and keeps a client showing its current action.
 */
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

void TVclActionLink::set(QObject* client, TVclAction* action, std::function<void()> sync) {
  // Unhooks the previous action first, or its changes would still run the old sync. A null action
  // leaves the client as last shown.
  QObject::disconnect(connection_);
  action_ = action;
  if (!action) return;
  connection_ = QObject::connect(action, &TVclAction::changed, client, sync);
  sync();
}

}  // namespace scrivel::gui::vcl
