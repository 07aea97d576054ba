#pragma once
// Skin paths in the application configuration, relative to the base directory.

#include <functional>
#include <string>

namespace tavolin {

// `path` relative to `baseDir` (which ends with '/'): one "../" for each directory of the
// base left after the common leading directories, then the rest of the path. A relative
// `path` is returned unchanged.
std::string RelativeSkinPath(const std::string& baseDir, const std::string& path);

// A stored value back to the path to open: `<base><value>` when a file is there,
// otherwise the value itself (an absolute path).
std::string StoredSkinPath(const std::string& baseDir, const std::string& value,
                           const std::function<bool(const std::string&)>& fileExists);

}  // namespace tavolin
