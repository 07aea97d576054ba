/*
 * Runs a TLS client over a socket descriptor that the caller owns and polls. The constructor loads
 * the library, takes the shared context and sets the name to verify; after that Handshake, Read
 * and Write each make one OpenSSL call. A call that does not succeed goes through Outcome, which
 * turns OpenSSL's error into the next step for the caller or records the text that FailureText
 * returns. OpenSSL's error queue belongs to the thread, not the session, so it is emptied after
 * failures.
 */
#include "script/net/tls_session.h"

#include "script/net/socket_events.h"
#include "script/net/tls_library.h"

namespace scrivel::net {
namespace {

// One context for the process: loading the trusted certificates is the costly part.
SSL_CTX* clientContext(const TTlsLibrary& tls) {
  // The initialiser runs once, and its result is kept even when it is null: a context that could
  // not be created is not tried again.
  static SSL_CTX* context = [&tls] {
    SSL_CTX* c = tls.SSL_CTX_new(tls.TLS_client_method());
    if (!c) return c;
    tls.SSL_CTX_ctrl(c, SSL_CTRL_SET_MIN_PROTO_VERSION, TLS1_2_VERSION, nullptr);
    tls.SSL_CTX_set_default_verify_paths(c);
    tls.SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
    return c;
  }();
  return context;
}

std::string errorQueueText(const TTlsLibrary& tls) {
  // ERR_get_error takes the oldest entry, normally the root cause; the later ones are dropped.
  const unsigned long code = tls.ERR_get_error();
  tls.ERR_clear_error();
  if (!code) return "TLS failure";
  char text[256];
  tls.ERR_error_string_n(code, text, sizeof text);
  return text;
}

const TTlsLibrary& loadedLibrary() {
  std::string error;
  const TTlsLibrary* tls = TlsLibrary(error);
  if (!tls) throw ESocketFailure("TLS is not available: " + error);
  return *tls;
}

}  // namespace

TTlsSession::TTlsSession(int fd, const std::string& hostName) : tls_(loadedLibrary()), ssl_(nullptr) {
  SSL_CTX* context = clientContext(tls_);
  if (!context) throw ESocketFailure("TLS is not available: " + errorQueueText(tls_));
  ssl_ = tls_.SSL_new(context);
  if (!ssl_) throw ESocketFailure("TLS session: " + errorQueueText(tls_));
  // SSL_set_fd does not take ownership: SSL_free leaves the descriptor open.
  tls_.SSL_set_fd(ssl_, fd);
  // SSL_set_tlsext_host_name is a macro over SSL_ctrl, so the table of loaded functions needs this
  // spelled-out form.
  tls_.SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(hostName.c_str()));
  // An address is checked against the certificate's IP entries, a name against its DNS names.
  X509_VERIFY_PARAM* param = tls_.SSL_get0_param(ssl_);
  if (tls_.X509_VERIFY_PARAM_set1_ip_asc(param, hostName.c_str()) != 1) tls_.SSL_set1_host(ssl_, hostName.c_str());
}

TTlsSession::~TTlsSession() { tls_.SSL_free(ssl_); }

TTlsIo TTlsSession::Outcome(int ret) {
  // SSL_get_error depends on the last call's return value and on the error queue, so no other
  // OpenSSL call on this thread may come between.
  switch (tls_.SSL_get_error(ssl_, ret)) {
    case SSL_ERROR_WANT_READ: return TTlsIo::WantRead;
    case SSL_ERROR_WANT_WRITE: return TTlsIo::WantWrite;
    case SSL_ERROR_ZERO_RETURN: return TTlsIo::Closed;
    default: break;
  }
  // A rejected certificate surfaces as a general handshake error; the verify result holds the
  // specific reason and therefore takes precedence.
  const long verify = tls_.SSL_get_verify_result(ssl_);
  failure_ = verify != X509_V_OK
                 ? std::string("certificate verification failed: ") + tls_.X509_verify_cert_error_string(verify)
                 : errorQueueText(tls_);
  tls_.ERR_clear_error();
  return TTlsIo::Failed;
}

TTlsIo TTlsSession::Handshake() {
  const int ret = tls_.SSL_connect(ssl_);
  return ret == 1 ? TTlsIo::Done : Outcome(ret);
}

TTlsIo TTlsSession::Read(char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  const int ret = tls_.SSL_read_ex(ssl_, buffer, size, &got);
  if (ret == 1) return TTlsIo::Done;
  // A peer that closes without the alert ends the stream as a plain socket does.
  if (tls_.SSL_get_error(ssl_, ret) == SSL_ERROR_SYSCALL && tls_.ERR_peek_error() == 0) return TTlsIo::Closed;
  // OpenSSL 3 reports an end of stream without the closing alert as a protocol error with this
  // reason. The entry is removed, as it would otherwise colour the next SSL_get_error.
  if (tls_.SSL_get_error(ssl_, ret) == SSL_ERROR_SSL && ERR_GET_REASON(tls_.ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
    tls_.ERR_clear_error();
    return TTlsIo::Closed;
  }
  return Outcome(ret);
}

TTlsIo TTlsSession::Write(const char* data, std::size_t size, std::size_t& put) {
  put = 0;
  // After WantRead or WantWrite the caller must repeat the call with the same buffer and size,
  // because the context enables neither partial writes nor a moving write buffer.
  const int ret = tls_.SSL_write_ex(ssl_, data, size, &put);
  return ret == 1 ? TTlsIo::Done : Outcome(ret);
}

void TTlsSession::Shutdown() {
  tls_.SSL_shutdown(ssl_);
  tls_.ERR_clear_error();
}

std::string TTlsSession::FailureText() const { return failure_; }

bool TTlsSession::HasPending() const { return tls_.SSL_pending(ssl_) > 0; }

}  // namespace scrivel::net
