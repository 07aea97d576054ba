#pragma once
// Copying and moving files on file-system (UTF-8) paths, so that a failure never leaves
// a damaged target.

#include <string>

namespace scrivel {

// Replaces an existing target only once the whole copy is on disk (through a temporary
// file beside it); the copy keeps the source's permission bits.
bool copyFile(const std::string& source, const std::string& target);
// Renames without replacing an existing target; across file systems it copies and then
// removes the source.
bool moveFile(const std::string& source, const std::string& target);

}  // namespace scrivel
