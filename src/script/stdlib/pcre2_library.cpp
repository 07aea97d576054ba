/*
 * Binds the functions listed in SCRIVEL_PCRE2_CALLS from the shared library into one table that
 * all callers share.
 */
#include "script/stdlib/pcre2_library.h"

namespace scrivel {

const TPcre2Library* Pcre2Library(std::string& error) {
  static const TSystemCalls<TPcre2Library> loaded("libpcre2-8.so.0", [](TSystemLibrary& library, TPcre2Library& calls) {
    SCRIVEL_PCRE2_CALLS(SCRIVEL_BIND_CALL)
  });
  return loaded.Get(error);
}

}  // namespace scrivel
