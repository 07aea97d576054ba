/*
 * Reads whole files, and copies or moves them, through raw Linux descriptors held by a guard that
 * closes them on early returns. A copy is written to a temporary file beside the target and then
 * renamed over it. A move tries a plain rename and falls back to that copy when the two paths lie
 * on different file systems.
 */
#include "script/ext/file_io.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace scrivel {
namespace {

class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int get() const { return fd_; }
  // Lets the caller see an error that close reports late. fd_ becomes -1 first, so the destructor
  // cannot close a number that may by then belong to another file.
  bool closeNow() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

bool copyBytes(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // write may take fewer bytes than offered: of 65536 read, 40000 written leaves 25536 for the
    // next turn.
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += n;
    }
  }
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
  TDescriptor in(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || fstat(in.get(), &info) != 0) return std::nullopt;
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return std::nullopt;
  }
  std::string bytes;
  // The size is a hint for the allocation; the loop reads until the end, so a file that grows is
  // still read whole.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(in.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool copyFile(const std::string& source, const std::string& target) {
  TDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (in.get() < 0 || fstat(in.get(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  std::string temporary = target + ".XXXXXX";
  TDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) return false;
  // mkostemp creates the file for its owner alone, hence fchmod. The data must be synced and
  // closed without error before rename makes it visible under the target name.
  const bool copied = copyBytes(in.get(), out.get()) && fchmod(out.get(), info.st_mode & 07777) == 0 &&
                      fsync(out.get()) == 0 && out.closeNow() && rename(temporary.c_str(), target.c_str()) == 0;
  if (!copied) unlink(temporary.c_str());
  return copied;
}

bool moveFile(const std::string& source, const std::string& target) {
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EXDEV) return false;
  struct stat info {};
  // copyFile would replace the target, so it is looked for first; lstat also finds a symbolic link
  // that leads nowhere.
  if (lstat(target.c_str(), &info) == 0 || !copyFile(source, target)) return false;
  return unlink(source.c_str()) == 0;
}

}  // namespace scrivel
