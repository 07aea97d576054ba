#pragma once
// PCRE2 (8-bit code units), loaded the first time a script compiles a pattern (see
// system_library.h).

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>

#include "script/core/system_library.h"

namespace scrivel {

// The calls the matcher makes (macros of pcre2.h that name the 8-bit functions).
#define SCRIVEL_PCRE2_CALLS(X)                                                                            \
  X(pcre2_compile) X(pcre2_code_free) X(pcre2_jit_compile) X(pcre2_get_error_message) X(pcre2_match)      \
  X(pcre2_compile_context_create) X(pcre2_compile_context_free) X(pcre2_set_newline)                     \
  X(pcre2_match_context_create) X(pcre2_match_context_free) X(pcre2_set_match_limit)                     \
  X(pcre2_set_depth_limit) X(pcre2_set_heap_limit) X(pcre2_match_data_create_from_pattern)              \
  X(pcre2_match_data_free) X(pcre2_get_ovector_pointer) X(pcre2_jit_stack_create) X(pcre2_jit_stack_free) \
  X(pcre2_jit_stack_assign)

struct TPcre2Library {
  SCRIVEL_PCRE2_CALLS(SCRIVEL_CALL_MEMBER)
};

// Null when it cannot be loaded, with the reason in `error`.
const TPcre2Library* Pcre2Library(std::string& error);

}  // namespace scrivel
