#pragma once
// The platform message box for `alert`, `confirm` and `msgBox`: the flag word's buttons
// and icon, the answer numbers back.

#include <QWidget>

#include "script/core/dialog_requests.h"

namespace scrivel::gui {

// Notes the active window, shows the box modally over `owner` and activates the noted
// window again afterwards.
MessageAnswer showMessageBox(const MessageBoxRequest& request, QWidget* owner);

}  // namespace scrivel::gui
