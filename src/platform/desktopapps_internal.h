#pragma once

// GIO lookups shared by the launch and the program queries. Included only by .cpp files of
// this library (GIO is private to it).
#include "platform/gio_internal.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvale::platform::detail {

struct GObjectUnref {
  void operator()(gpointer object) const {
    // An object exists only when GIO was loaded.
    if (object != nullptr) Gio()->object_unref(object);
  }
};
struct GFree {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;
using AppInfoPtr = std::unique_ptr<GAppInfo, GObjectUnref>;

// The scheme of an address ("http", "mailto"), lower-cased; empty for a host path.
std::string SchemeOf(std::string_view fileOrUrl);

// The default application for a MIME type (x-scheme-handler/... included); null when none.
AppInfoPtr DefaultAppForType(const std::string& contentType);

// The program file a desktop entry runs: the Exec program (after "env VAR=..."), resolved
// through PATH; empty when it cannot be found.
std::string ProgramOfApp(GAppInfo* app);

}  // namespace corvale::platform::detail
