#pragma once
// The command-line side of skin packages: `tavolin --pack DIR [OUT]` and
// `tavolin --install FILE` (also `tavolin FILE.tvskin`, as the desktop opens one).

#include <iosfwd>
#include <optional>
#include <string>

namespace tavolin {

// Packs a skin folder; its preview is `preview.png` of the folder, or a picture of its
// main skin rendered offscreen. 0 on success (the package's path on `out`), 1 with the
// reason on `err`.
int PackSkinCommand(const std::string& dir, const std::string& outFile, std::ostream& out, std::ostream& err);

// Reads and checks the package, asks the user, and unpacks it into `skinFolder` (UTF-8).
// The installed skin file's path; nothing when the user declined or the package is bad
// (the reason on `err`).
std::optional<std::string> InstallSkinCommand(const std::string& file, const std::string& skinFolder,
                                              std::ostream& err);

}  // namespace tavolin
