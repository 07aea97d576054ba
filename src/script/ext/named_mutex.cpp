/*
 * Builds a lock shared between processes from flock on two files per name. The constructor opens
 * both files and uses the presence file to learn whether another handle is alive; Lock, TryLock
 * and Unlock then work on the owner file. depth_ ties them together: the kernel lock is taken when
 * it leaves zero and dropped when it returns there. Without an owner file the same calls just
 * count.
 */
#include "script/ext/named_mutex.h"

#include "script/ext/file_name_codec.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace scrivel {
namespace {

// A flock lasts as long as some descriptor of the open file does, so O_CLOEXEC keeps a started
// program from holding the lock on.
int openLockFile(const std::string& path) { return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }

bool flockRetrying(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

std::string TNamedMutex::Folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool hasRuntime = runtime && *runtime == '/';
  const std::string base = hasRuntime ? std::string(runtime) : "/tmp/tavolin-" + std::to_string(getuid());
  if (!hasRuntime) mkdir(base.c_str(), 0700);
  const std::string folder = base + "/tavolin-mutex";
  mkdir(folder.c_str(), 0700);
  // A folder that someone else made (or a link) in a shared place is not ours to trust.
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
  return folder;
}

TNamedMutex::TNamedMutex(std::string_view name) {
  if (name.empty()) return;
  const std::string folder = Folder();
  if (folder.empty()) return;
  const std::string stem = folder + "/" + filename::encode(name);
  presence_ = openLockFile(stem + ".open");
  owner_ = openLockFile(stem + ".lock");
  if (presence_ < 0 || owner_ < 0) return;
  // An exclusive lock fails while another handle keeps its shared one, so failure here means the
  // mutex existed.
  existed_ = flock(presence_, LOCK_EX | LOCK_NB) != 0;
  // Turns the exclusive lock into a shared one, so that later openers can join.
  flockRetrying(presence_, LOCK_SH);
}

TNamedMutex::~TNamedMutex() {
  if (presence_ >= 0) close(presence_);
  if (owner_ >= 0) close(owner_);
}

void TNamedMutex::Lock() {
  if (depth_ == 0 && owner_ >= 0 && !flockRetrying(owner_, LOCK_EX)) return;
  ++depth_;
}

bool TNamedMutex::TryLock(std::int32_t timeoutMs) {
  if (depth_ > 0 || owner_ < 0) {
    ++depth_;
    return true;
  }
  // A negative timeout counts as zero, which still allows one attempt because the deadline is
  // checked after flock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  for (;;) {
    if (flock(owner_, LOCK_EX | LOCK_NB) == 0) {
      depth_ = 1;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TNamedMutex::Unlock() {
  if (depth_ == 0) return;
  if (--depth_ == 0 && owner_ >= 0) flock(owner_, LOCK_UN);
}

}  // namespace scrivel
