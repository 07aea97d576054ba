#pragma once
// TLS on a connected non-blocking socket, over OpenSSL: the system's trusted
// certificates (OpenSSL's default paths, so SSL_CERT_FILE and SSL_CERT_DIR apply), the
// peer's certificate and host name always verified, the host name sent as SNI. The
// caller does the waiting: every operation answers what it needs next.

#include <cstddef>
#include <string>

typedef struct ssl_st SSL;

namespace scrivel::net {

struct TTlsLibrary;

enum class TTlsIo { Done, WantRead, WantWrite, Closed, Failed };

class TTlsSession {
 public:
  TTlsSession(int fd, const std::string& hostName);
  TTlsSession(const TTlsSession&) = delete;
  TTlsSession& operator=(const TTlsSession&) = delete;
  ~TTlsSession();

  TTlsIo Handshake();
  TTlsIo Read(char* buffer, std::size_t size, std::size_t& got);
  TTlsIo Write(const char* data, std::size_t size, std::size_t& put);
  // Sends the closing alert without waiting for the peer's.
  void Shutdown();
  // Why the last operation failed (the certificate check's reason when it was that).
  std::string FailureText() const;
  // Decrypted bytes that wait inside the session, beyond what the socket shows.
  bool HasPending() const;

 private:
  TTlsIo Outcome(int ret);
  const TTlsLibrary& tls_;
  SSL* ssl_;
  std::string failure_;
};

}  // namespace scrivel::net
