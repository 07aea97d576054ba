#pragma once
// What a connection reports to the object that owns it: status messages with their kind
// and level, connection changes, socket errors, data blocks (which may cancel the
// transfer), and the idle hook that runs between the slices of every wait.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace scrivel::net {

// The kind prefix of a status text ("nfo>", ...) and its level.
enum class TStatusKind { Info, Routine, Success, Error, Command, Response, Debug, Detail };
const char* StatusPrefix(TStatusKind kind);
int StatusLevel(TStatusKind kind);

struct TSocketEvents {
  // The text without its prefix.
  std::function<void(TStatusKind kind, const std::string& text)> status;
  std::function<void()> connected;
  std::function<void()> disconnected;
  // errno and its symbolic name ("ECONNREFUSED").
  std::function<void(int code, const std::string& name)> error;
  // A block of this many bytes was received or sent; false cancels the transfer.
  std::function<bool(std::size_t bytes)> received;
  std::function<bool(std::size_t bytes)> sent;
  // Runs between wait slices, so that the program can keep other windows alive.
  std::function<void()> idle;
};

// Any failure of the network layer; the script objects turn it into their ESocketError.
class ESocketFailure : public std::runtime_error {
 public:
  explicit ESocketFailure(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// The symbolic name of an errno value, or "UNKNOWN ERROR".
std::string SocketErrorName(int code);

}  // namespace scrivel::net
