#pragma once
// A skin window's user settings beyond the loader: the settings dialog behind the menu's
// "一般" and the enciphered stored form of settings marked so.

#include <string>

namespace tavolin {

class TSkinForm;

// Connects both before the window loads its skin. Values enciphered under one pass
// phrase come back only under the same one.
void AttachSkinSettings(TSkinForm& form, const std::string& passPhrase);

// The menu's "一般": the dialog, then OnSettingChange when the user confirmed and the
// skin has setting-change code.
void N3Click(TSkinForm& form);

}  // namespace tavolin
