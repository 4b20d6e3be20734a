/*
 * Opens shared libraries with dlopen and looks up their functions with dlsym, for the Bind and
 * LoadOnce templates.
 */
#include "platform/lazylibrary.h"

#include <dlfcn.h>

namespace corvale::platform::detail {

void* OpenLibrary(const char* soname) { return dlopen(soname, RTLD_NOW | RTLD_LOCAL); }

bool BindSymbol(void* library, const char* name, void*& function) {
  if (library == nullptr) return false;
  function = dlsym(library, name);
  return function != nullptr;
}

}  // namespace corvale::platform::detail
