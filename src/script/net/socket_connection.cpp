/*
 * Runs a TCP connection on a non-blocking socket, so every wait passes through poll and can be
 * timed, cancelled and shared with the idle hook. Connect, Adopt or Listen supplies the
 * descriptor, and StartTls may then put a TLS session over it. Sending loops over RawSend; reading
 * goes from RawReceive through Fill into one buffer, from which ReadLine and ReadInto take bytes,
 * so the two can be mixed freely. Unread data lies between begin_ and end_. Failures found here go
 * through Fail, which reports and then throws.
 */
#include "script/net/socket_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "script/net/tls_session.h"

namespace scrivel::net {
namespace {

// The longest single poll while an idle hook is set, and so roughly the longest gap between two
// calls of it.
constexpr auto kSlice = std::chrono::milliseconds(20);

int pollMilliseconds(TClock::duration d) {
  // Rounding up turns 0.3 ms into 1; rounding down would give 0 and make the wait loop spin. The
  // clamp keeps negative values from reaching poll, which would take them as no limit.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 1 << 30));
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

TSocketConnection::TSocketConnection(std::size_t bufferSize) : firstBufferSize_(bufferSize) {}

TSocketConnection::~TSocketConnection() {
  // Dropping the handlers first keeps Close from calling into an owner that may itself be going
  // away.
  events = {};
  Close();
}

void TSocketConnection::Report(TStatusKind kind, const std::string& text) const {
  if (events.status) events.status(kind, text);
}

void TSocketConnection::Fail(const std::string& text, int code) const {
  Report(TStatusKind::Error, text);
  if (code && events.error) events.error(code, SocketErrorName(code));
  throw ESocketFailure(text, code);
}

TClock::time_point TSocketConnection::WaitDeadline() const {
  // A negative timeout counts as 0. With a timeout of 30 s and an overall deadline 10 s away, the
  // result is 10 s away.
  const auto limit = TClock::now() + std::chrono::seconds(std::max(timeout_, 0));
  return deadline_ ? std::min(limit, *deadline_) : limit;
}

void TSocketConnection::WaitFor(short wanted, const char* what) {
  // Fixed once on entry, so neither slices nor interrupted polls extend the wait.
  const auto deadline = WaitDeadline();
  for (;;) {
    // Tested before each poll, so a Cancel made in the idle hook takes effect on the next round.
    if (cancelled_) Fail(std::string(what) + " cancelled", ECANCELED);
    const auto now = TClock::now();
    if (now >= deadline) Fail(std::string(what) + " timed out after " + std::to_string(timeout_) + " s", ETIMEDOUT);
    const auto slice = events.idle ? std::min<TClock::duration>(deadline - now, kSlice) : deadline - now;
    pollfd p{fd_, wanted, 0};
    const int ready = poll(&p, 1, pollMilliseconds(slice));
    // Error and hang-up conditions also count as ready; the caller's next socket call brings out
    // the actual error.
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) Fail(std::string(what) + ": " + std::strerror(errno), errno);
    if (events.idle) events.idle();
  }
}

void TSocketConnection::Connect(const std::string& host, int port) {
  Close();
  cancelled_ = false;
  peerClosed_ = false;
  // Needed even after Close, which returns early without touching the buffer when no socket is
  // open.
  begin_ = end_ = 0;
  Report(TStatusKind::Routine, "resolving " + host);
  std::vector<TSocketAddress> addresses;
  try {
    addresses = ResolveHost(host, port, WaitDeadline(), events.idle);
  } catch (const ESocketFailure& failure) {
    // ResolveHost throws without reporting, so its failure is raised again through Fail to reach
    // the status and error events.
    Fail(failure.what(), failure.Code());
  }
  // Holds the error of the address tried last, which is the one named when all of them fail.
  int error = 0;
  for (const TSocketAddress& address : addresses) {
    Report(TStatusKind::Routine, "connecting to " + AddressText(address) + " port " + std::to_string(port));
    if (ConnectTo(address, error)) {
      Report(TStatusKind::Success, "connected to " + host + " port " + std::to_string(port));
      if (events.connected) events.connected();
      return;
    }
  }
  Fail("cannot connect to " + host + " port " + std::to_string(port) + ": " + std::strerror(error), error);
}

// False means this address failed and the next may be tried; an exception ends the whole attempt.
// Either way fd_ is back to -1.
bool TSocketConnection::ConnectTo(const TSocketAddress& address, int& error) {
  fd_ = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error = errno;
    return false;
  }
  const int on = 1;
  // Sends small writes at once instead of holding them back to be merged.
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) return true;
  error = errno;
  if (error == EINPROGRESS) {
    try {
      WaitFor(POLLOUT, "connect");
    } catch (const ESocketFailure& failure) {
      // Running out of time or being cancelled ends the whole attempt.
      ::close(fd_);
      fd_ = -1;
      throw;
    }
    // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    socklen_t length = sizeof error;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error == 0) return true;
  }
  ::close(fd_);
  fd_ = -1;
  return false;
}

void TSocketConnection::Adopt(int fd) {
  Close();
  fd_ = fd;
  // The read and send loops count on EAGAIN to reach WaitFor. A blocking socket would sit in recv
  // and ignore the time limit, and Accept returns its sockets in blocking mode.
  setNonBlocking(fd_);
  cancelled_ = peerClosed_ = false;
  begin_ = end_ = 0;
}

void TSocketConnection::Listen(const std::string& host, int port, int backlog) {
  Close();
  cancelled_ = false;
  std::vector<TSocketAddress> addresses;
  if (host.empty()) {
    TSocketAddress any;
    auto* six = reinterpret_cast<sockaddr_in6*>(&any.address);
    six->sin6_family = AF_INET6;
    six->sin6_port = htons(static_cast<std::uint16_t>(port));
    six->sin6_addr = in6addr_any;
    any.length = sizeof(sockaddr_in6);
    any.family = AF_INET6;
    addresses.push_back(any);
  } else {
    addresses = ResolveHost(host, port, WaitDeadline(), events.idle);
  }
  // Only the first resolved address is bound.
  const TSocketAddress& address = addresses.front();
  fd_ = socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) Fail(std::string("socket: ") + std::strerror(errno), errno);
  const int on = 1, off = 0;
  // Allows the port to be bound again while old connections on it are still in TIME_WAIT.
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // Every local address means both families on one socket.
  if (host.empty()) setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 || listen(fd_, backlog) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    Fail("cannot listen on port " + std::to_string(port) + ": " + std::strerror(error), error);
  }
  Report(TStatusKind::Success, "listening on port " + std::to_string(port));
}

int TSocketConnection::Accept(TAcceptWait wait) {
  if (fd_ < 0) Fail("accept: not listening", ENOTSOCK);
  const auto deadline = WaitDeadline();
  for (;;) {
    if (cancelled_) Fail("accept cancelled", ECANCELED);
    if (wait == TAcceptWait::Limited && TClock::now() >= deadline) Fail("accept timed out", ETIMEDOUT);
    pollfd p{fd_, POLLIN, 0};
    // -1 lets poll block without limit. A Limited wait with 7 ms left polls for 7 ms, even with an
    // idle hook, since the smaller value wins. Without a hook, an Unlimited wait sees a
    // cancellation only after poll returns.
    int milliseconds = events.idle ? pollMilliseconds(kSlice) : -1;
    if (wait == TAcceptWait::Limited) {
      const int left = pollMilliseconds(deadline - TClock::now());
      milliseconds = milliseconds < 0 ? left : std::min(milliseconds, left);
    }
    const int ready = poll(&p, 1, milliseconds);
    if (ready > 0) {
      const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) return client;
      // The client may vanish between poll and accept; these errors just resume waiting.
      if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) Fail(std::string("accept: ") + std::strerror(errno), errno);
    } else if (ready < 0 && errno != EINTR) {
      Fail(std::string("accept: ") + std::strerror(errno), errno);
    }
    if (events.idle) events.idle();
  }
}

void TSocketConnection::StartTls(const std::string& serverName) {
  tls_ = std::make_unique<TTlsSession>(fd_, serverName);
  // The handshake is repeated after each wait, in whichever direction TLS asks for. Each wait gets
  // its own time limit.
  for (;;) {
    switch (tls_->Handshake()) {
      case TTlsIo::Done:
        Report(TStatusKind::Success, "TLS session with " + serverName);
        return;
      case TTlsIo::WantRead: WaitFor(POLLIN, "TLS handshake"); break;
      case TTlsIo::WantWrite: WaitFor(POLLOUT, "TLS handshake"); break;
      default: {
        // The text is copied out before the session that supplies it is destroyed.
        const std::string why = tls_->FailureText();
        tls_.reset();
        Fail("TLS handshake with " + serverName + " failed: " + why, EPROTO);
      }
    }
  }
}

void TSocketConnection::Close() {
  if (fd_ < 0) return;
  // Comes before the descriptor is closed, as the session works over that socket.
  if (tls_) tls_->Shutdown();
  tls_.reset();
  ::close(fd_);
  // Already -1 when the events run, so a handler that calls Close again returns at once.
  fd_ = -1;
  begin_ = end_ = 0;
  Report(TStatusKind::Info, "disconnected");
  if (events.disconnected) events.disconnected();
}

int TSocketConnection::LocalPort() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

bool TSocketConnection::IsUsable() {
  if (fd_ < 0) return false;
  // Bytes already buffered can still be read, whatever the peer has done since.
  if (Available() > 0) return true;
  pollfd p{fd_, POLLIN, 0};
  // Nothing pending means neither data nor a close has arrived, so the connection counts as
  // usable.
  if (poll(&p, 1, 0) <= 0) return true;
  if (p.revents & (POLLERR | POLLNVAL)) return false;
  char byte;
  // Peeking leaves the byte in place; a result of 0 means that the peer has closed.
  return recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// Returns at least one byte, or 0 when the peer has closed; callers pass a non-zero size.
std::size_t TSocketConnection::RawReceive(char* into, std::size_t size) {
  for (;;) {
    if (cancelled_) Fail("receive cancelled", ECANCELED);
    if (tls_) {
      std::size_t got = 0;
      switch (tls_->Read(into, size, got)) {
        case TTlsIo::Done: return got;
        case TTlsIo::Closed: return 0;
        case TTlsIo::WantRead: WaitFor(POLLIN, "receive"); continue;
        // TLS may have to write before it can go on reading, so the wait follows the session's
        // request and not the call's direction.
        case TTlsIo::WantWrite: WaitFor(POLLOUT, "receive"); continue;
        case TTlsIo::Failed: Fail("receive: " + tls_->FailureText(), EPROTO);
      }
    }
    const ssize_t got = recv(fd_, into, size, 0);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(POLLIN, "receive");
    } else if (errno != EINTR) {
      Fail(std::string("receive: ") + std::strerror(errno), errno);
    }
  }
}

std::size_t TSocketConnection::RawSend(const char* data, std::size_t size) {
  for (;;) {
    if (cancelled_) Fail("send cancelled", ECANCELED);
    if (tls_) {
      std::size_t put = 0;
      switch (tls_->Write(data, size, put)) {
        case TTlsIo::Done: return put;
        case TTlsIo::WantRead: WaitFor(POLLIN, "send"); continue;
        case TTlsIo::WantWrite: WaitFor(POLLOUT, "send"); continue;
        default: Fail("send: " + tls_->FailureText(), EPROTO);
      }
    }
    // May take fewer bytes than offered. MSG_NOSIGNAL makes a closed peer an error return instead
    // of a SIGPIPE, which would by default end the process.
    const ssize_t put = send(fd_, data, size, MSG_NOSIGNAL);
    if (put >= 0) return static_cast<std::size_t>(put);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(POLLOUT, "send");
    } else if (errno != EINTR) {
      Fail(std::string("send: ") + std::strerror(errno), errno);
    }
  }
}

void TSocketConnection::Send(std::string_view data) {
  if (fd_ < 0) Fail("send: not connected", ENOTCONN);
  while (!data.empty()) {
    const std::size_t put = RawSend(data.data(), data.size());
    data.remove_prefix(put);
    bytesWrote_ += put;
    // The counter is updated first, so the handler sees the new total; returning false stops the
    // transfer with the remaining bytes unsent.
    if (events.sent && !events.sent(put)) Fail("send cancelled", ECANCELED);
  }
}

bool TSocketConnection::Fill() {
  if (fd_ < 0) Fail("receive: not connected", ENOTCONN);
  if (peerClosed_) return false;
  // Made on the first read: the scripts' standing network objects never connect at all.
  if (buffer_.empty()) buffer_.resize(firstBufferSize_);
  // Moves unread bytes to the front to regain space. With a full buffer of 65536 and begin_ at
  // 60000, 5536 bytes move and 60000 become free.
  if (begin_ > 0 && (begin_ == end_ || end_ == buffer_.size())) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, Available());
    end_ -= begin_;
    begin_ = 0;
  }
  // Still full after the move means that all of it is unread, so only then does the buffer grow.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = RawReceive(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    // Remembered so that later reads report the end without touching the socket.
    peerClosed_ = true;
    return false;
  }
  end_ += got;
  bytesRead_ += got;
  if (events.received && !events.received(got)) Fail("receive cancelled", ECANCELED);
  return true;
}

std::optional<std::string> TSocketConnection::ReadLine(std::size_t limit) {
  for (;;) {
    const std::string_view data = Buffered();
    std::size_t end = data.find("\r\n");
    // The length of the line end to drop: for "ab\r\ncd", end is 2 and 4 bytes are consumed,
    // leaving "cd".
    std::size_t skip = 2;
    if (end == std::string_view::npos) {
      end = data.find('\n');
      skip = 1;
    }
    // A carriage return as the last byte so far may be the first half of a pair.
    if (end == std::string_view::npos && (end = data.find('\r')) != std::string_view::npos && end + 1 == data.size()) {
      end = std::string_view::npos;
    }
    if (end != std::string_view::npos) {
      std::string line(data.substr(0, end));
      Consume(end + skip);
      return line;
    }
    if (data.size() > limit) Fail("line longer than " + std::to_string(limit) + " bytes", EMSGSIZE);
    if (!Fill()) {
      if (Available() == 0) return std::nullopt;
      std::string rest(Buffered());
      Consume(rest.size());
      // Drops a final carriage return that was held back while its line feed might still come:
      // "abc\r" yields "abc".
      if (!rest.empty() && rest.back() == '\r') rest.pop_back();
      return rest;
    }
  }
}

std::int64_t TSocketConnection::ReadInto(std::int64_t count, const TByteSink& sink, TShortRead shortRead) {
  std::int64_t delivered = 0;
  for (;;) {
    // Tested before Fill, so a count of 0 or one already met never waits for more data.
    if (count >= 0 && delivered >= count) return delivered;
    if (Available() == 0 && !Fill()) {
      if (count >= 0 && shortRead == TShortRead::Fails) Fail("the peer closed the connection after " + std::to_string(delivered) + " of " + std::to_string(count) + " bytes", ECONNRESET);
      return delivered;
    }
    std::size_t n = Available();
    // For a count of 10 with 4 bytes buffered and 8 more arriving, the sink gets 4 and then 6; the
    // last 2 stay buffered for the next read.
    if (count >= 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(count - delivered));
    sink(Buffered().substr(0, n));
    // Consumed only after the sink returns, so a block whose sink throws remains buffered.
    Consume(n);
    delivered += static_cast<std::int64_t>(n);
  }
}

std::string TSocketConnection::Read(std::int64_t count) {
  std::string out;
  // Uses the default short-read rule, so the result can be shorter than count if the peer closes
  // early.
  ReadInto(count, [&out](std::string_view bytes) { out.append(bytes); });
  return out;
}

}  // namespace scrivel::net
