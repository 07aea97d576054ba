/*
 * Registers the file, INI and system utility classes with an engine by walking a local table that
 * pairs each script-visible name with the class information of its C++ type.
 */
#include "script/ext/system_classes.h"

#include "script/core/base_engine.h"
#include "script/ext/base64_object.h"
#include "script/ext/clipboard_object.h"
#include "script/ext/crc_object.h"
#include "script/ext/dialog_object.h"
#include "script/ext/directory_object.h"
#include "script/ext/file_object.h"
#include "script/ext/ini_object.h"
#include "script/ext/keyboard_object.h"
#include "script/ext/mouse_object.h"
#include "script/ext/mutex_object.h"
#include "script/ext/reg_ini_object.h"
#include "script/ext/win32_object.h"

namespace scrivel {

void RegisterFileAndSystemClasses(TJBaseEngine& engine) {
  // The name is what the engine is given for the class, independent of the C++ type name. A new
  // class needs a row here and the header of its type above, since TJClassInfo::Of is instantiated
  // with that type.
  const struct {
    const char* name;
    TJClassInfo info;
  } classes[] = {
      {"File", TJClassInfo::Of<TJFileObject>()},       {"Directory", TJClassInfo::Of<TJDirectoryObject>()},
      {"Win32", TJClassInfo::Of<TJWin32Object>()},     {"Ini", TJClassInfo::Of<TJIniObject>()},
      {"CRC", TJClassInfo::Of<TJCRCObject>()},         {"Base64", TJClassInfo::Of<TJBase64Object>()},
      {"Dialog", TJClassInfo::Of<TJDialogObject>()},   {"Mutex", TJClassInfo::Of<TJMutexObject>()},
      {"Keyboard", TJClassInfo::Of<TJKeyboard>()},     {"Mouse", TJClassInfo::Of<TJMouse>()},
      {"Clipboard", TJClassInfo::Of<TJClipboard>()},   {"RegIni", TJClassInfo::Of<TJRegIniObject>()},
  };
  for (const auto& c : classes) engine.RegisterClass(c.name, c.info);
}

}  // namespace scrivel
