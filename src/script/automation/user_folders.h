#pragma once
// The user's folders as freedesktop.org names them, for the special folders that scripts
// of the desktop script host ask for. Texts are code-page paths.

#include <string>
#include <string_view>

namespace scrivel::automation {

// $TMPDIR, else "/tmp".
std::string TemporaryFolder();
// A special-folder name ("Desktop", "MyDocuments", "AppData", "Startup", ... letter case
// ignored) as the user's folder; empty for a name without a counterpart.
std::string SpecialFolder(std::string_view name);

}  // namespace scrivel::automation
