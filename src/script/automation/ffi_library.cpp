/*
 * Keeps one static table of libffi symbols, filled by the binder below and shared by callers.
 */
#include "script/automation/ffi_library.h"

namespace scrivel {

const TFfiLibrary* FfiLibrary(std::string& error) {
  static const TSystemCalls<TFfiLibrary> loaded("libffi.so.8", [](TSystemLibrary& library, TFfiLibrary& calls) {
    SCRIVEL_FFI_CALLS(SCRIVEL_BIND_CALL)
  });
  return loaded.Get(error);
}

}  // namespace scrivel
