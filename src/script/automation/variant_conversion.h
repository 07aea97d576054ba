#pragma once
// The two value rules at the automation boundary: script value to variant for every
// argument, variant to script value for every result and event argument.

#include "script/automation/automation_server.h"

namespace scrivel {
class TJBaseEngine;
}

namespace scrivel::automation {

TVariant ToVariant(const TJValue& value);
// Dispatch results become new ActiveXObjects (a vtDispatch value without an engine),
// dates new Date objects (undefined without an engine).
TJValue FromVariant(TJBaseEngine* engine, const TVariant& variant);
// The server of a vtDispatch value or an ActiveXObject; empty for anything else.
TServerRef ServerOf(const TJValue& value);

}  // namespace scrivel::automation
