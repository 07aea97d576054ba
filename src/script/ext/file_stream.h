#pragma once
// An open file of the File object: a descriptor read through a buffer of its own, so that
// line reading costs no system call per line, with the position kept here (reads and
// writes go to explicit offsets).
//
// The sharing of an open file is honoured between all openers of this class, in this
// process and in others, as two locks on the descriptor: flock (shared, or exclusive for
// an opener that lets nobody else in) and an open-file-description lock on one byte far
// past any data (read for readers, write for writers), so that a writer and any other
// opener refuse each other while readers may share.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace scrivel {

class TFileStream {
 public:
  enum class Access : std::uint8_t { Read, Write };
  enum class Sharing : std::uint8_t { DenyWrite, Exclusive };

  TFileStream() = default;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  ~TFileStream() { Close(); }

  // `path` is a file-system (UTF-8) path. Writing creates a missing file and never
  // truncates. False when it cannot be opened or another opener's sharing refuses it.
  bool Open(const std::string& path, Access access, Sharing sharing);
  // Whether a file was open.
  bool Close();
  bool IsOpen() const noexcept { return fd_ >= 0; }
  Access OpenAccess() const noexcept { return access_; }

  // Up to `count` bytes from the position; nothing on a failure.
  std::optional<std::string> Read(std::size_t count);
  // The same into `out`, the bytes read ahead first and the rest straight from the file.
  std::optional<std::size_t> ReadInto(char* out, std::size_t count);
  // The bytes up to and including the next line feed, or the rest of the file; valid
  // until the next call. A line that lies in the bytes read ahead is handed out in place
  // without a call: line reading is what scripts do most with files.
  std::optional<std::string_view> ReadLine() {
    if (const std::size_t available = Buffered()) {
      const char* start = buffer_.get() + (position_ - bufferStart_);
      if (const void* feed = std::memchr(start, '\n', available)) {
        const auto take = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
        position_ += static_cast<std::int64_t>(take);
        return std::string_view(start, take);
      }
    }
    return ReadLineAcross();
  }
  // Bytes written at the position; stops early when a write makes no progress.
  std::optional<std::size_t> Write(std::string_view bytes);
  bool Flush();
  // The new position, or nothing when it would lie before the start.
  std::optional<std::int64_t> Seek(std::int64_t position);
  std::int64_t Position() const noexcept { return position_; }
  // -1 on a failure.
  std::int64_t Size() const;
  // Whether the position is at or past the end; nothing on a failure. Bytes read ahead
  // past the position answer without asking the system.
  std::optional<bool> AtEnd() const;

 private:
  // Makes the buffer start at the position; false on a read failure. An empty buffer
  // afterwards means the end of the file.
  bool Fill();
  // The bytes read ahead from the position on.
  std::size_t Buffered() const noexcept {
    const std::int64_t offset = position_ - bufferStart_;
    return offset >= 0 && offset < static_cast<std::int64_t>(bufferLength_)
               ? bufferLength_ - static_cast<std::size_t>(offset)
               : 0;
  }
  // ReadLine for a line that ends past the bytes read ahead (or a closed stream).
  std::optional<std::string_view> ReadLineAcross();

  int fd_ = -1;
  Access access_ = Access::Read;
  std::int64_t position_ = 0;
  // Never zero-filled: only the `bufferLength_` bytes read are ever looked at.
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferLength_ = 0;
  std::int64_t bufferStart_ = 0;
  // A line that crosses the end of the buffer is gathered here.
  std::string spill_;
};

}  // namespace scrivel
