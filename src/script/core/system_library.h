#pragma once
// A system library that the engine loads the first time a script needs it instead of
// linking it: every linked library is mapped and relocated at each start, which for the
// runner costs more than a plain script's whole run. A user lists the library's calls in
// a structure of pointers (with the library's own signatures) and binds each by name.

#include <string>

namespace scrivel {

class TSystemLibrary {
 public:
  // Loads `soname` (a name the dynamic linker looks up, or a path) now; it stays for the
  // life of the process, as do the calls bound.
  explicit TSystemLibrary(const char* soname);
  // The address of `name` (a function or an object) into `slot`.
  template <class T>
  void Bind(T*& slot, const char* name) {
    slot = reinterpret_cast<T*>(Find(name));
  }
  // Empty when the library loaded and every name was found; otherwise the first failure.
  const std::string& Error() const { return error_; }

 private:
  void* Find(const char* name);

  const char* soname_;
  void* handle_;
  std::string error_;
};

// The calls of one library, loaded once for the process by `bindAll(library, calls)`.
template <class Calls>
class TSystemCalls {
 public:
  template <class BindAll>
  TSystemCalls(const char* soname, BindAll bindAll) {
    TSystemLibrary library(soname);
    bindAll(library, calls_);
    error_ = library.Error();
  }
  // Null when the library or one of its calls is missing, with the reason in `error`.
  const Calls* Get(std::string& error) const {
    error = error_;
    return error_.empty() ? &calls_ : nullptr;
  }

 private:
  Calls calls_{};
  std::string error_;
};

}  // namespace scrivel

// For a list of calls X(name) X(name) ...: SCRIVEL_CALL_MEMBER declares the pointer to
// `name` in the structure; SCRIVEL_BIND_CALL binds it inside a bindAll whose parameters
// are `library` and `calls`. A name may be a macro of the library's headers (PCRE2's
// unit-width suffixes): it is expanded before it is looked up.
#define SCRIVEL_CALL_MEMBER(name) decltype(&::name) name = nullptr;
#define SCRIVEL_BIND_CALL(name) library.Bind(calls.name, SCRIVEL_CALL_NAME(name));
#define SCRIVEL_CALL_NAME(name) SCRIVEL_CALL_NAME_TEXT(name)
#define SCRIVEL_CALL_NAME_TEXT(name) #name
