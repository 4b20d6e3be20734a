#pragma once

// Shared libraries opened when first needed instead of at program start: the player starts
// without paying for the sound and desktop libraries (and the dozens they pull in) before its
// first frame, and runs on without sound when the sound library is not installed.
namespace corvale::platform::detail {

// The library opened with its symbols kept local; null when it cannot be loaded.
void* OpenLibrary(const char* soname);

// Looks up name in the library (and the libraries it depends on) into function; false when
// the handle is null or the symbol is missing.
bool BindSymbol(void* library, const char* name, void*& function);

template <typename Function>
bool Bind(void* library, const char* name, Function*& function) {
  void* found = nullptr;
  if (!BindSymbol(library, name, found)) return false;
  function = reinterpret_cast<Function*>(found);
  return true;
}

// The table of calls bindAll fills from soname, made on the first call (thread-safe) and kept
// for the program's life; null when the library or any of the calls is missing.
template <typename Calls>
const Calls* LoadOnce(const char* soname, bool (*bindAll)(void*, Calls&)) {
  static const Calls* const loaded = [&]() -> const Calls* {
    static Calls calls;
    return bindAll(OpenLibrary(soname), calls) ? &calls : nullptr;
  }();
  return loaded;
}

}  // namespace corvale::platform::detail
