#pragma once
// A TCP connection of our own on POSIX sockets: IPv4 and IPv6, name resolution and a
// non-blocking connect that obey the time limit, receive and send with poll waits of at
// most `timeout` seconds each, optional TLS, a receive buffer, the 64-bit byte counters
// and the status messages of every step. Every failure raises ESocketFailure after the
// error event.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/net/name_resolver.h"
#include "script/net/socket_events.h"

namespace scrivel::net {

class TTlsSession;

// Receives the bytes of a transfer block by block; the bytes are valid during the call.
using TByteSink = std::function<void(std::string_view bytes)>;

class TSocketConnection {
 public:
  explicit TSocketConnection(std::size_t bufferSize = 65536);
  TSocketConnection(const TSocketConnection&) = delete;
  TSocketConnection& operator=(const TSocketConnection&) = delete;
  ~TSocketConnection();

  TSocketEvents events;

  int Timeout() const noexcept { return timeout_; }
  void SetTimeout(int seconds) noexcept { timeout_ = seconds; }
  // An overall limit on top of the per-wait one (the head of an HTTP response); none
  // when unset.
  void SetDeadline(std::optional<TClock::time_point> deadline) noexcept { deadline_ = deadline; }

  // Closes any open connection first.
  void Connect(const std::string& host, int port);
  // Takes over a connected socket.
  void Adopt(int fd);
  // A listening socket on `host` (every local address when empty) and `port`.
  void Listen(const std::string& host, int port, int backlog);
  // Waits for a client, without a time limit unless Limited; the connected socket.
  enum class TAcceptWait { Unlimited, Limited };
  int Accept(TAcceptWait wait = TAcceptWait::Unlimited);
  void StartTls(const std::string& serverName);
  void Close();
  bool IsOpen() const noexcept { return fd_ >= 0; }
  // Open, and the peer has not closed or failed it.
  bool IsUsable();
  // Marks the connection cancelled: every wait fails until the next Connect.
  void Cancel() noexcept { cancelled_ = true; }

  void Send(std::string_view data);
  // A line without its end (CR LF, else LF, else CR), or the rest when the peer closes;
  // nothing when the peer closed and nothing is left. `limit` bounds the line.
  std::optional<std::string> ReadLine(std::size_t limit = SIZE_MAX);
  // `count` bytes, or everything until the peer closes when count is negative.
  std::string Read(std::int64_t count);
  // The same, block by block into the sink; the number of bytes delivered. A peer that
  // closes before `count` bytes ends the read, or fails it when it must not be short.
  enum class TShortRead { Ends, Fails };
  std::int64_t ReadInto(std::int64_t count, const TByteSink& sink, TShortRead shortRead = TShortRead::Ends);

  std::uint64_t BytesRead() const noexcept { return bytesRead_; }
  std::uint64_t BytesWrote() const noexcept { return bytesWrote_; }
  std::uint64_t BytesTotal() const noexcept { return bytesRead_ + bytesWrote_; }
  int Handle() const noexcept { return fd_; }
  // The local port of the socket (the one the system chose for port 0); 0 when closed.
  int LocalPort() const;

  void Report(TStatusKind kind, const std::string& text) const;
  // Raises the failure after reporting it (and, with a code, after the error event).
  [[noreturn]] void Fail(const std::string& text, int code = 0) const;

 private:
  TClock::time_point WaitDeadline() const;
  // Waits until the socket is ready for `events` (POLLIN/POLLOUT).
  void WaitFor(short events, const char* what);
  bool ConnectTo(const TSocketAddress& address, int& error);
  // More bytes into the buffer; false when the peer has closed.
  bool Fill();
  std::size_t Available() const noexcept { return end_ - begin_; }
  std::string_view Buffered() const noexcept { return {buffer_.data() + begin_, Available()}; }
  void Consume(std::size_t n) noexcept { begin_ += n; }
  std::size_t RawReceive(char* into, std::size_t size);
  std::size_t RawSend(const char* data, std::size_t size);

  int fd_ = -1;
  int timeout_ = 30;
  bool cancelled_ = false;
  bool peerClosed_ = false;
  std::optional<TClock::time_point> deadline_;
  std::unique_ptr<TTlsSession> tls_;
  std::size_t firstBufferSize_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t bytesWrote_ = 0;
};

}  // namespace scrivel::net
