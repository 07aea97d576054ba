#pragma once
// libffi, loaded the first time a script declares a native call (see system_library.h).

#include <ffi.h>

#include <string>

#include "script/core/system_library.h"

namespace scrivel {

// The calls and the type descriptions native calls use.
#define SCRIVEL_FFI_CALLS(X)                                                                                \
  X(ffi_prep_cif) X(ffi_call) X(ffi_type_void) X(ffi_type_sint8) X(ffi_type_sint16) X(ffi_type_sint32)      \
  X(ffi_type_uint32) X(ffi_type_sint64) X(ffi_type_float) X(ffi_type_double) X(ffi_type_pointer)

struct TFfiLibrary {
  SCRIVEL_FFI_CALLS(SCRIVEL_CALL_MEMBER)
};

// Null when it cannot be loaded, with the reason in `error`.
const TFfiLibrary* FfiLibrary(std::string& error);

}  // namespace scrivel
