/*
 * Makes the four automation classes known to an engine under the names scripts use, each with the
 * class information derived from its C++ type; it has to run for each engine separately.
 */
#include "script/automation/automation_classes.h"

#include "script/automation/activex_object.h"
#include "script/automation/dynacall_object.h"
#include "script/automation/enumerator_object.h"
#include "script/automation/struct_object.h"
#include "script/core/base_engine.h"

namespace scrivel {

void RegisterAutomationClasses(TJBaseEngine& engine) {
  engine.RegisterClass("ActiveXObject", TJClassInfo::Of<TJActiveXObject>());
  engine.RegisterClass("Enumerator", TJClassInfo::Of<TJEnumeratorObject>());
  engine.RegisterClass("DynaCall", TJClassInfo::Of<TJDynaCallObject>());
  engine.RegisterClass("Struct", TJClassInfo::Of<TJStructObject>());
}

}  // namespace scrivel
