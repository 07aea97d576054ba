/*
 * Reads, writes and seeks in one open file, giving pread and pwrite an explicit offset so that the
 * descriptor's own offset plays no part. Open takes the locks and resets the position and the
 * buffer; then Fill loads a block at the position, and Read and ReadLineAcross use it up by
 * advancing position_. What is read ahead follows from position_, bufferStart_ and bufferLength_
 * together, so a seek within the block keeps it in use and one outside it leaves nothing buffered.
 * Reads, writes and seeks on a closed stream return nothing.
 */
#include "script/ext/file_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>

namespace scrivel {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// The byte that writers and readers lock: beyond any real file's data.
constexpr off_t kShareByte = std::numeric_limits<off_t>::max() - 1;

// F_OFD_SETLK does not wait, so a conflict shows at once as false. The lock belongs to the open
// file description, not the process, so two streams of one process conflict too.
bool lockShareByte(int fd, TFileStream::Access access) {
  // The braces also zero l_pid, which F_OFD_SETLK requires.
  struct flock lock {};
  lock.l_type = access == TFileStream::Access::Write ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareByte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

bool TFileStream::Open(const std::string& path, Access access, Sharing sharing) {
  Close();
  const int flags = access == Access::Write ? O_WRONLY | O_CREAT : O_RDONLY;
  // Without O_CLOEXEC a program started meanwhile would inherit the descriptor and keep its locks
  // alive after Close.
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info {};
  // A directory opens for reading without an error, so it is refused here. Two DenyWrite writers
  // both get the shared flock, but the second fails on the byte; two such readers pass both locks.
  const bool usable = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode) &&
                      flock(fd, (sharing == Sharing::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0 &&
                      lockShareByte(fd, access);
  if (!usable) {
    close(fd);
    return false;
  }
  fd_ = fd;
  access_ = access;
  position_ = 0;
  bufferLength_ = 0;
  bufferStart_ = 0;
  return true;
}

bool TFileStream::Close() {
  if (fd_ < 0) return false;
  close(fd_);
  fd_ = -1;
  bufferLength_ = 0;
  return true;
}

bool TFileStream::Fill() {
  if (Buffered() > 0) return true;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  bufferStart_ = position_;
  ssize_t got;
  do {
    got = pread(fd_, buffer_.get(), kBufferSize, position_);
  } while (got < 0 && errno == EINTR);
  // A failed read leaves the length at zero, so old bytes are not taken for those at the new
  // bufferStart_.
  bufferLength_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  return got >= 0;
}

std::optional<std::string> TFileStream::Read(std::size_t count) {
  if (fd_ < 0) return std::nullopt;
  std::string out;
  while (out.size() < count) {
    if (!Fill()) return std::nullopt;
    const std::size_t available = Buffered();
    if (available == 0) break;
    const std::size_t take = std::min(available, count - out.size());
    out.append(buffer_.get() + (position_ - bufferStart_), take);
    position_ += static_cast<std::int64_t>(take);
  }
  return out;
}

std::optional<std::size_t> TFileStream::ReadInto(char* out, std::size_t count) {
  if (fd_ < 0) return std::nullopt;
  // With 100 bytes buffered and 300 wanted, 100 are copied and pread is asked for 200.
  const std::size_t buffered = std::min(Buffered(), count);
  if (buffered > 0) {
    std::memcpy(out, buffer_.get() + (position_ - bufferStart_), buffered);
    position_ += static_cast<std::int64_t>(buffered);
  }
  std::size_t done = buffered;
  while (done < count) {
    const ssize_t got = pread(fd_, out + done, count - done, position_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
    position_ += got;
  }
  return done;
}

std::optional<std::string_view> TFileStream::ReadLineAcross() {
  if (fd_ < 0) return std::nullopt;
  spill_.clear();
  for (;;) {
    if (!Fill()) return std::nullopt;
    const std::size_t available = Buffered();
    // At the end of the file this is the last line without a feed, or an empty view when nothing
    // is left.
    if (available == 0) return std::string_view(spill_);
    const char* start = buffer_.get() + (position_ - bufferStart_);
    const void* feed = std::memchr(start, '\n', available);
    const std::size_t take = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1 : available;
    position_ += static_cast<std::int64_t>(take);
    // A line found whole in freshly read bytes is handed out in place.
    if (feed && spill_.empty()) return std::string_view(start, take);
    spill_.append(start, take);
    if (feed) return std::string_view(spill_);
  }
}

std::optional<std::size_t> TFileStream::Write(std::string_view bytes) {
  if (fd_ < 0 || access_ != Access::Write) return std::nullopt;
  // What was read ahead may be overwritten now.
  bufferLength_ = 0;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, position_);
    if (n < 0 && errno == EINTR) continue;
    // An error after some bytes were written reports those bytes instead of nothing.
    if (n < 0 && done == 0) return std::nullopt;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return done;
}

bool TFileStream::Flush() {
  if (fd_ < 0) return false;
  fsync(fd_);
  return true;
}

std::optional<std::int64_t> TFileStream::Seek(std::int64_t position) {
  if (fd_ < 0) return std::nullopt;
  // A negative position counts from the end: with 100 bytes, -10 becomes 90, while -101 fails and
  // leaves position_ as it was.
  if (position < 0) {
    const std::int64_t size = Size();
    if (size < 0) return std::nullopt;
    position += size;
  }
  if (position < 0) return std::nullopt;
  position_ = position;
  return position_;
}

std::optional<bool> TFileStream::AtEnd() const {
  if (Buffered() > 0) return false;
  const std::int64_t size = Size();
  if (size < 0) return std::nullopt;
  return position_ >= size;
}

std::int64_t TFileStream::Size() const {
  struct stat info {};
  if (fd_ < 0 || fstat(fd_, &info) != 0) return -1;
  return info.st_size;
}

}  // namespace scrivel
