/*
 * Fills an engine with the extension classes: file and system classes first, then the small table
 * below, then the network and automation classes.
 */
#include "script/ext/extension_classes.h"

#include "script/automation/automation_classes.h"
#include "script/core/base_engine.h"
#include "script/ext/string_buffer_object.h"
#include "script/ext/strings_object.h"
#include "script/ext/system_classes.h"
#include "script/net/network_classes.h"
#include "script/stdlib/check_list_box.h"

namespace scrivel {

void RegisterExtensionClasses(TJBaseEngine& engine) {
  RegisterFileAndSystemClasses(engine);
  // In registration order; each class gets its global instance.
  const struct {
    // A class added here needs just its script name and a type that TJClassInfo::Of accepts; the
    // loop below registers it.
    const char* name;
    TJClassInfo info;
  } classes[] = {
      {"Strings", TJClassInfo::Of<TJStringsObject>()},
      {"StringBuffer", TJClassInfo::Of<TJStringBufferObject>()},
      {"CheckListBox", TJClassInfo::Of<TJCheckListBox>()},
  };
  for (const auto& c : classes) engine.RegisterClass(c.name, c.info);
  RegisterNetworkClasses(engine);
  RegisterAutomationClasses(engine);
}

}  // namespace scrivel
