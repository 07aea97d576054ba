#include "script/net/tls_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace scrivel::net {
namespace {

static_assert(OPENSSL_VERSION_MAJOR == 3, "the library name below is OpenSSL 3's");
constexpr const char* kLibraryName = "libssl.so.3";

struct Loaded {
  TTlsLibrary calls;
  std::string error;
  bool complete = false;
};

Loaded load() {
  Loaded loaded;
  // Kept for the life of the process: sessions and the shared context live as long.
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    loaded.error = dlerror();
    return loaded;
  }
  // libssl's handle also finds libcrypto's calls, which it needs itself.
  auto bind = [&](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
    if (!slot && loaded.error.empty()) loaded.error = std::string(kLibraryName) + " lacks " + name;
  };
#define SCRIVEL_TLS_BIND(name) bind(loaded.calls.name, #name);
  SCRIVEL_TLS_CALLS(SCRIVEL_TLS_BIND)
#undef SCRIVEL_TLS_BIND
  loaded.complete = loaded.error.empty();
  return loaded;
}

}  // namespace

const TTlsLibrary* TlsLibrary(std::string& error) {
  static const Loaded once = load();
  error = once.error;
  return once.complete ? &once.calls : nullptr;
}

}  // namespace scrivel::net
