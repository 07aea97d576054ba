#pragma once
// Making the user's folders ready before the shell reads them.

#include <string>

#include "app/base_directory.h"

namespace tavolin {

// Creates the folder of the configuration file, and on the first start of an installed
// Tavolin (no skin folder yet) fills the skin folder with a copy of the sample skins: their
// stores are written beside them, which the installation folder does not allow. Paths are
// UTF-8. Returns what failed, "" when everything is ready; a failure costs only the samples
// or the saved configuration, so the caller goes on.
std::string PrepareUserFolders(const TBaseDirectory& base);

}  // namespace tavolin
