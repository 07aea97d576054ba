#pragma once

#include <iosfwd>
#include <string>

namespace tavolin {

// Loads the skin without showing it and writes its generated script as UTF-8 to `out`;
// 0 on success, 1 with the reason on `err` when the skin does not load.
int PrintSkinScript(const std::string& skinFile, std::ostream& out, std::ostream& err);

}  // namespace tavolin
