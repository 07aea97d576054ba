#pragma once
// Native library calls: a loaded shared library, and the declaration of one export with
// its parameter, flag and result letters, called through libffi with the platform's own
// calling convention. Letters carrying addresses or handles ("h", "p", "s", "w", "a",
// "k" and the cells) are pointer-sized.

#include <ffi.h>

#include <memory>
#include <string>
#include <vector>

#include "script/core/function.h"

namespace scrivel {

struct TFfiLibrary;

namespace errors {
inline constexpr const char* kDLLLoadError = "EDLLLoadError";
inline constexpr const char* kDynaCallError = "EDynaCallError";
}  // namespace errors

// A library handle; the library is unloaded with the last reference.
class TNativeLibrary {
 public:
  // `name` is a UTF-8 file name or path; a name without a folder is found as the dynamic
  // linker finds it. Null when it cannot be loaded.
  static std::shared_ptr<TNativeLibrary> Open(const std::string& name);
  ~TNativeLibrary();
  TNativeLibrary(const TNativeLibrary&) = delete;
  TNativeLibrary& operator=(const TNativeLibrary&) = delete;
  void* Find(const std::string& symbol) const;

 private:
  explicit TNativeLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// One registered export, callable as a script function.
class TNativeCall : public TJForeignCall {
 public:
  // Letters as given after "i=", "f=" and "r=" (lower case).
  TNativeCall(std::shared_ptr<TNativeLibrary> library, void* address, std::string parameters, std::string flags,
              std::string result);
  void Call(TJBaseEngine& engine, TJValueList* args, TJValue& result) override;

 private:
  const TFfiLibrary& ffi_;
  std::shared_ptr<TNativeLibrary> library_;
  void (*address_)();
  std::string parameters_;
  char result_;
  bool valid_ = true;        // every parameter letter is known
  bool needsStorage_ = false;  // some parameter passes an address of data of ours
  std::vector<ffi_type*> types_;
  ffi_type* returnType_;
  ffi_cif cif_;
};

}  // namespace scrivel
