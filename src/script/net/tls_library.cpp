/*
 * Loads libssl on the first call, binds the listed functions into one table and gives later
 * callers the same result.
 */
#include "script/net/tls_library.h"

namespace scrivel::net {

static_assert(OPENSSL_VERSION_MAJOR == 3, "the library name below is OpenSSL 3's");

const TTlsLibrary* TlsLibrary(std::string& error) {
  static const TSystemCalls<TTlsLibrary> loaded("libssl.so.3", [](TSystemLibrary& library, TTlsLibrary& calls) {
    SCRIVEL_TLS_CALLS(SCRIVEL_BIND_CALL)
  });
  return loaded.Get(error);
}

}  // namespace scrivel::net
