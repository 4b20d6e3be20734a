#pragma once

// The GIO functions the launch and the program queries use, taken from the GIO library when
// first needed. GLib itself is loaded with Qt and is called directly. Included only by .cpp
// files of this library.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

namespace corvale::platform::detail {

struct GioCalls {
  decltype(&::g_object_unref) object_unref = nullptr;
  decltype(&::g_type_check_instance_is_a) type_check_instance_is_a = nullptr;
  decltype(&::g_app_info_get_default_for_type) app_info_get_default_for_type = nullptr;
  decltype(&::g_app_info_get_commandline) app_info_get_commandline = nullptr;
  decltype(&::g_app_info_supports_uris) app_info_supports_uris = nullptr;
  decltype(&::g_app_launch_context_new) app_launch_context_new = nullptr;
  decltype(&::g_content_type_get_mime_type) content_type_get_mime_type = nullptr;
  decltype(&::g_content_type_guess) content_type_guess = nullptr;
  decltype(&::g_file_new_for_path) file_new_for_path = nullptr;
  decltype(&::g_file_query_info) file_query_info = nullptr;
  decltype(&::g_file_info_get_content_type) file_info_get_content_type = nullptr;
  decltype(&::g_desktop_app_info_get_type) desktop_app_info_get_type = nullptr;
  decltype(&::g_desktop_app_info_get_string) desktop_app_info_get_string = nullptr;
  decltype(&::g_desktop_app_info_launch_uris_as_manager) desktop_app_info_launch_uris_as_manager =
      nullptr;
};

// GIO's functions, or null when the library (or one of them) is missing: then no document
// has a default application.
const GioCalls* Gio();

}  // namespace corvale::platform::detail
