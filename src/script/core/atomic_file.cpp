#include "script/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

mode_t modeFor(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void writeAll(int fd, std::string_view bytes, const std::string& fileName) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail(fileName, written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void writeFileAtomically(const std::string& fileName, std::string_view bytes) {
  std::string target = resolvedTarget(fileName);
  std::string temporary = target + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) fail(fileName, errno);
  try {
    writeAll(fd, bytes, fileName);
    if (fchmod(fd, modeFor(target)) != 0 || fsync(fd) != 0) fail(fileName, errno);
    if (close(fd) != 0) {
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
