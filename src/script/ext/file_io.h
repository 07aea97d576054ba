#pragma once
// Reading, copying and moving files on file-system (UTF-8) paths; a failed copy or move
// never leaves a damaged target.

#include <optional>
#include <string>

namespace scrivel {

// The whole file; nothing when it cannot be read (errno tells why; EISDIR for a folder).
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces an existing target only once the whole copy is on disk (through a temporary
// file beside it); the copy keeps the source's permission bits.
bool copyFile(const std::string& source, const std::string& target);
// Renames without replacing an existing target; across file systems it copies and then
// removes the source.
bool moveFile(const std::string& source, const std::string& target);

}  // namespace scrivel
