/*
 * Converts skin paths between the form used for opening and the form stored in the configuration.
 * The conversion compares text only, so ".", ".." and symbolic links are not resolved.
 */
#include "app/relative_path.h"

#include <vector>

namespace tavolin {

namespace {

// Directory names along a path; '/' never occurs inside a double-byte character.
std::vector<std::string> directories(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    // Doubled slashes give no empty names, and what follows the last '/' is the file name and left
    // out: "/a//b/c.xml" gives a, b.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
  }
  return parts;
}

}  // namespace

std::string RelativeSkinPath(const std::string& baseDir, const std::string& path) {
  if (path.empty() || path.front() != '/') return path;
  std::vector<std::string> base = directories(baseDir);
  std::vector<std::string> target = directories(path);
  std::size_t common = 0;
  while (common < base.size() && common < target.size() && base[common] == target[common]) ++common;
  // With base "/home/u/app/" and path "/home/u/skin/x.xml" two names are common, "app" costs one
  // "../", and the result is "../skin/x.xml".
  std::string relative;
  for (std::size_t i = common; i < base.size(); ++i) relative += "../";
  for (std::size_t i = common; i < target.size(); ++i) relative += target[i] + "/";
  return relative + path.substr(path.rfind('/') + 1);
}

std::string StoredSkinPath(const std::string& baseDir, const std::string& value,
                           const std::function<bool(const std::string&)>& fileExists) {
  std::string inBase = baseDir + value;
  return fileExists(inBase) ? inBase : value;
}

}  // namespace tavolin
