#pragma once
// Path texts of the File and Directory objects on "/" paths, in code-page bytes ("/" and
// "." never occur as trail bytes, so no character is split).

#include <string>
#include <string_view>

namespace scrivel::paths {

// The last component.
std::string extractName(std::string_view path);
// Up to and including the last "/".
std::string extractPath(std::string_view path);
// The same without the trailing "/", except for the root itself.
std::string extractDir(std::string_view path);
// From the last "." of the last component, or empty.
std::string extractExt(std::string_view path);
// The path with its extension replaced by `ext` (which holds its dot), or appended.
std::string changeExt(std::string_view path, std::string_view ext);
// The absolute form: relative to the current directory, "." and ".." resolved by text.
// Empty stays empty.
std::string expand(std::string_view path);
std::string includeDelimiter(std::string_view path);
std::string excludeDelimiter(std::string_view path);

}  // namespace scrivel::paths
