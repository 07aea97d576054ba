#include "script/net/tls_session.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "script/net/socket_events.h"

namespace scrivel::net {
namespace {

// One context for the process: loading the trusted certificates is the costly part.
SSL_CTX* clientContext() {
  static SSL_CTX* context = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    if (!c) return c;
    SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
    SSL_CTX_set_default_verify_paths(c);
    SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
    return c;
  }();
  return context;
}

std::string errorQueueText() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code) return "TLS failure";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

}  // namespace

TTlsSession::TTlsSession(int fd, const std::string& hostName) : ssl_(nullptr) {
  SSL_CTX* context = clientContext();
  if (!context) throw ESocketFailure("TLS is not available: " + errorQueueText());
  ssl_ = SSL_new(context);
  if (!ssl_) throw ESocketFailure("TLS session: " + errorQueueText());
  SSL_set_fd(ssl_, fd);
  SSL_set_tlsext_host_name(ssl_, hostName.c_str());
  // An address is checked against the certificate's IP entries, a name against its DNS names.
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
  if (X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1) SSL_set1_host(ssl_, hostName.c_str());
}

TTlsSession::~TTlsSession() { SSL_free(ssl_); }

TTlsIo TTlsSession::Outcome(int ret) {
  switch (SSL_get_error(ssl_, ret)) {
    case SSL_ERROR_WANT_READ: return TTlsIo::WantRead;
    case SSL_ERROR_WANT_WRITE: return TTlsIo::WantWrite;
    case SSL_ERROR_ZERO_RETURN: return TTlsIo::Closed;
    default: break;
  }
  const long verify = SSL_get_verify_result(ssl_);
  failure_ = verify != X509_V_OK ? std::string("certificate verification failed: ") + X509_verify_cert_error_string(verify)
                                 : errorQueueText();
  ERR_clear_error();
  return TTlsIo::Failed;
}

TTlsIo TTlsSession::Handshake() {
  const int ret = SSL_connect(ssl_);
  return ret == 1 ? TTlsIo::Done : Outcome(ret);
}

TTlsIo TTlsSession::Read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  const int ret = SSL_read_ex(ssl_, buffer, size, &got);
  if (ret == 1) return TTlsIo::Done;
  // A peer that closes without the alert ends the stream as a plain socket does.
  if (SSL_get_error(ssl_, ret) == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) return TTlsIo::Closed;
  if (SSL_get_error(ssl_, ret) == SSL_ERROR_SSL && ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
    ERR_clear_error();
    return TTlsIo::Closed;
  }
  return Outcome(ret);
}

TTlsIo TTlsSession::Write(const char* data, std::size_t size, std::size_t& put) {
  put = 0;
  const int ret = SSL_write_ex(ssl_, data, size, &put);
  return ret == 1 ? TTlsIo::Done : Outcome(ret);
}

void TTlsSession::Shutdown() {
  SSL_shutdown(ssl_);
  ERR_clear_error();
}

std::string TTlsSession::FailureText() const { return failure_; }

bool TTlsSession::HasPending() const { return SSL_pending(ssl_) > 0; }

}  // namespace scrivel::net
