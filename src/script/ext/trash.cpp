/*
 * Moves a file or folder into a freedesktop.org trash by renaming it, never by copying. A rename
 * cannot cross file systems, so the code first looks for a trash on the same device as the path:
 * the home trash, then one at the top of the mount. It then reserves a free name by creating the
 * info entry, renames the item to that name, and removes the entry again if the rename fails.
 */
#include "script/ext/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace scrivel {
namespace {

namespace fs = std::filesystem;

std::string dataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative or empty value is ignored in favour of the default below HOME.
  if (data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

// A trash folder with files/ and info/, private to the user; false when it cannot be made.
bool prepareTrash(const std::string& trash) {
  std::error_code ec;
  for (const char* sub : {"/files", "/info"}) {
    fs::create_directories(trash + sub, ec);
    // Tests the outcome rather than the error code, so folders that already exist count as
    // success.
    if (!fs::is_directory(trash + sub)) return false;
  }
  chmod(trash.c_str(), 0700);
  return true;
}

dev_t deviceOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_dev : static_cast<dev_t>(-1);
}

// Climbs while the parent is still on the same device. With a file system mounted at /mnt/disk,
// /mnt/disk/a/b.txt starts at /mnt/disk/a and stops at /mnt/disk, because /mnt has another device.
std::string mountPointOf(const std::string& path, dev_t device) {
  fs::path current = fs::path(path).parent_path();
  while (current.has_parent_path() && current != current.parent_path() &&
         deviceOf(current.parent_path().string()) == device) {
    current = current.parent_path();
  }
  return current.string();
}

// The trash folder on the file system that holds `device`.
std::string trashFor(const std::string& path, dev_t device) {
  const std::string home = dataHome() + "/Trash";
  // The device is compared after the folder is made, because deviceOf needs an existing path.
  if (prepareTrash(home) && deviceOf(home) == device) return home;
  const std::string top = mountPointOf(path, device) + "/.Trash-" + std::to_string(getuid());
  if (prepareTrash(top) && deviceOf(top) == device) return top;
  return {};
}

std::string escapePath(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Each other byte becomes a percent sign and two hex digits, high half first: a space, 0x20,
      // becomes %20. Multi-byte UTF-8 characters are escaped byte by byte.
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string infoText(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + escapePath(path) + "\nDeletionDate=" + date + "\n";
}

bool writeAll(int fd, const std::string& text) {
  return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

bool moveToTrash(const std::string& path) {
  struct stat info {};
  // lstat looks at a symbolic link itself, so a link whose target is missing can still be moved.
  if (lstat(path.c_str(), &info) != 0) return false;
  const std::string trash = trashFor(path, info.st_dev);
  if (trash.empty()) return false;
  const std::string name = fs::path(path).filename().string();
  const std::string text = infoText(path);
  // The info entry is created first and exclusively: it reserves the name in files/.
  for (int n = 1; n < 10000; ++n) {
    // The first try uses the plain name, later ones a number: a.txt, a.txt.2, a.txt.3 and so on up
    // to 9999.
    const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
    const std::string infoFile = trash + "/info/" + entry + ".trashinfo";
    const int fd = open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const bool written = writeAll(fd, text);
    close(fd);
    // RENAME_NOREPLACE guards against an item in files/ that has no info entry: the rename then
    // fails with EEXIST and the next number is tried.
    if (written && renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, (trash + "/files/" + entry).c_str(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    // Saved before unlink, which may overwrite errno.
    const int error = errno;
    unlink(infoFile.c_str());
    if (!written || error != EEXIST) return false;
  }
  return false;
}

}  // namespace scrivel
