#include "skin/skin_settings.h"

#include <memory>

#include "skin/setting_cipher.h"
#include "skin/settings_dialog.h"
#include "skin/skin_form.h"

namespace tavolin {

void AttachSkinSettings(TSkinForm& form, const std::string& passPhrase) {
  form.UseSettingCipher(std::make_shared<TSettingCipher>(passPhrase));
  form.onSettingsRequested = [&form] { N3Click(form); };
}

void N3Click(TSkinForm& form) {
  // The dialog shows and takes the values in the skin's code page.
  scrivel::codepage::TCodePageScope scope(form.CodePage());
  if (!EditSkinSettings(form.Settings, &form)) return;
  if (!form.Script.SettingChangeCode().empty()) form.CallScript("OnSettingChange", "");
}

}  // namespace tavolin
