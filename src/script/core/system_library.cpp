#include "script/core/system_library.h"

#include <dlfcn.h>

namespace scrivel {

// Calls are bound as they are first made: binding all at once cost the runner's plugin (and
// the Qt libraries it brings) a third of its start.
TSystemLibrary::TSystemLibrary(const char* soname) : soname_(soname), handle_(dlopen(soname, RTLD_LAZY | RTLD_LOCAL)) {
  if (!handle_) error_ = dlerror();
}

void* TSystemLibrary::Find(const char* name) {
  if (!handle_) return nullptr;
  // A library's handle also finds the calls of the libraries it needs (libssl: libcrypto's).
  void* address = dlsym(handle_, name);
  if (!address && error_.empty()) error_ = std::string(soname_) + " lacks " + name;
  return address;
}

}  // namespace scrivel
