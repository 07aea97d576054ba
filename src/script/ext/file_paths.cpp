/*
 * Splits, joins and normalises "/" paths as text, without checking that they exist. The extract
 * and change functions cut at two shared points, the start of the name and the start of the
 * extension; expand also needs the current directory for relative paths.
 */
#include "script/ext/file_paths.h"

#include "script/core/code_page.h"

#include <unistd.h>

#include <vector>

namespace scrivel::paths {
namespace {

std::size_t nameStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::size_t extStart(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // A dot in a folder name does not count: "/a.b/c" has no extension. A leading dot does, so
  // ".profile" is all extension.
  return dot == std::string_view::npos || dot < nameStart(path) ? path.size() : dot;
}

std::string currentDirectory() {
  std::string buffer(4096, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    // Each failure doubles the buffer; once it has passed 1 MiB the root stands in for the
    // directory.
    if (buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return codepage::fromUtf8(buffer.c_str());
}

}  // namespace

std::string extractName(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string extractPath(std::string_view path) { return std::string(path.substr(0, nameStart(path))); }

std::string extractDir(std::string_view path) {
  const std::size_t start = nameStart(path);
  // Keeps the root's slash: "/a" gives "/", "/x/y" gives "/x", and "a" gives an empty string.
  if (start <= 1) return std::string(path.substr(0, start));
  return std::string(path.substr(0, start - 1));
}

std::string extractExt(std::string_view path) { return std::string(path.substr(extStart(path))); }

std::string changeExt(std::string_view path, std::string_view ext) {
  // The extension must bring its own dot: "a.txt" with "bak" becomes "abak".
  return std::string(path.substr(0, extStart(path))) + std::string(ext);
}

std::string expand(std::string_view path) {
  if (path.empty()) return {};
  const std::string full = path.front() == '/' ? std::string(path) : currentDirectory() + "/" + std::string(path);
  // The parts point into `full`, which must stay unchanged until `out` is built. "/a/./b/../c/"
  // leaves "a" and "c" and gives "/a/c/".
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to drop, so "/../a" is "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto part : parts) {
    out += '/';
    out += part;
  }
  // A path that ended with a separator names a folder and keeps it.
  const bool folder = full.back() == '/' || full.ends_with("/.") || full.ends_with("/..");
  if (out.empty() || folder) out += '/';
  return out;
}

std::string includeDelimiter(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string excludeDelimiter(std::string_view path) {
  // Takes off one separator at most: "a//" becomes "a/", and "/" becomes empty.
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace scrivel::paths
