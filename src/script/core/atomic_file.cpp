/*
 * Saves a file by way of a temporary beside it and clears away temporaries left by interrupted
 * saves. Both operations resolve a symbolic link first and share one suffix pattern, so the
 * cleanup looks in the folder and for the names that saving uses. Saving reports failures as
 * exceptions, while the cleanup skips what it cannot examine.
 */
#include "script/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace scrivel {

namespace {

[[noreturn]] void fail(const std::string& fileName, int error) {
  throw std::system_error(error, std::generic_category(), fileName);
}

// A symbolic link stays a link: the file it points to is the one replaced.
std::string resolvedTarget(const std::string& fileName) {
  char resolved[PATH_MAX];
  struct stat info {};
  if (lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
      realpath(fileName.c_str(), resolved)) {
    return resolved;
  }
  return fileName;
}

// Needed because mkstemp creates files as 0600. An existing target passes on its permission bits;
// a new one gets the usual default, so a mask of 022 gives 0644.
mode_t modeFor(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  // The mask can be read only by setting it, hence the second call that puts it back.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::string& fileName) {
  // One write may take only part of the bytes, so the rest is offered again. An interrupted call
  // is repeated, and a write of zero bytes is reported as a full disk.
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail(fileName, written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

constexpr std::string_view kTemporaryPattern = ".XXXXXX";
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool isTemporaryOf(const std::string& name, const std::string& base) {
  // For the base "a.xml" a name must have 5 + 7 = 12 characters, such as "a.xml.k3Zq9B".
  if (name.size() != base.size() + kTemporaryPattern.size() || !name.starts_with(base) || name[base.size()] != '.') {
    return false;
  }
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// What the program saves is XML; a kill may have left it empty or cut short.
bool startsLikeMarkup(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char first = '\0';
  return !in.get(first) || first == '<';
}

}  // namespace

void removeStaleTemporaries(const std::string& fileName) {
  namespace fs = std::filesystem;
  const fs::path target = resolvedTarget(fileName);
  const std::string base = target.filename().string();
  std::error_code error;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // If the folder cannot be opened, the iterator starts at its end and nothing is removed.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!isTemporaryOf(entry.path().filename().string(), base) || !entry.is_regular_file(error)) continue;
    if (!startsLikeMarkup(entry.path())) continue;
    const auto written = entry.last_write_time(error);
    if (!error && fs::file_time_type::clock::now() - written > kStaleAfter) fs::remove(entry.path(), error);
  }
}

void writeFileAtomically(const std::string& fileName, std::string_view bytes) {
  std::string target = resolvedTarget(fileName);
  // The same folder means the same file system, which rename needs to replace the target in one
  // step.
  std::string temporary = target + std::string(kTemporaryPattern);
  int fd = mkstemp(temporary.data());
  if (fd < 0) fail(fileName, errno);
  try {
    writeAll(fd, bytes, fileName);
    // Flushing must come before the rename; otherwise the final name could point to data not yet
    // on disk.
    if (fchmod(fd, modeFor(target)) != 0 || fsync(fd) != 0) fail(fileName, errno);
    if (close(fd) != 0) {
      // Keeps the handler below from closing the descriptor a second time.
      fd = -1;
      fail(fileName, errno);
    }
    fd = -1;
    if (rename(temporary.c_str(), target.c_str()) != 0) fail(fileName, errno);
  } catch (...) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    throw;
  }
}

}  // namespace scrivel
