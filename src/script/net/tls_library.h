#pragma once
// OpenSSL, loaded the first time a script opens a TLS connection (see system_library.h).

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <string>

#include "script/core/system_library.h"

namespace scrivel::net {

// The calls TLS sessions make.
#define SCRIVEL_TLS_CALLS(X)                                                                                  \
  X(TLS_client_method) X(SSL_CTX_new) X(SSL_CTX_ctrl) X(SSL_CTX_set_default_verify_paths) X(SSL_CTX_set_verify) \
  X(SSL_new) X(SSL_free) X(SSL_set_fd) X(SSL_ctrl) X(SSL_get0_param) X(SSL_set1_host) X(SSL_connect)          \
  X(SSL_read_ex) X(SSL_write_ex) X(SSL_shutdown) X(SSL_pending) X(SSL_get_error) X(SSL_get_verify_result)     \
  X(X509_VERIFY_PARAM_set1_ip_asc) X(X509_verify_cert_error_string) X(ERR_get_error) X(ERR_peek_error)        \
  X(ERR_clear_error) X(ERR_error_string_n)

struct TTlsLibrary {
  SCRIVEL_TLS_CALLS(SCRIVEL_CALL_MEMBER)
};

// Null when it cannot be loaded, with the reason in `error`.
const TTlsLibrary* TlsLibrary(std::string& error);

}  // namespace scrivel::net
