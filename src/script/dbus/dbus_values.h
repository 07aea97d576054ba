#pragma once
// Values between D-Bus and the automation layer. Texts are UTF-8 on the bus and code-page
// bytes in scripts; arrays and structures become collections, dictionaries collections
// keyed by their keys.

#include <QString>
#include <QVariant>

#include "script/automation/automation_server.h"

namespace scrivel::dbus {

automation::TVariant FromDBus(const QVariant& value);
// `value` as the single complete type `signature`; false when it cannot be sent so.
bool ToDBus(const automation::TVariant& value, const QString& signature, QVariant& out);

}  // namespace scrivel::dbus
