/*
 * Binds GIO's functions at first use. Gio hands LoadOnce the GIO library name and BindAll, which
 * fills one GioCalls table symbol by symbol. That table is built once and kept for the program's
 * life. When the library or any of the functions is missing, Gio keeps returning null instead.
 */
#include "platform/gio_internal.h"
#include "platform/lazylibrary.h"

namespace corvale::platform::detail {
namespace {

// The && chain stops at the first symbol that cannot be found and returns false, so LoadOnce never
// hands out a partly filled table.
bool BindAll(void* library, GioCalls& gio) {
  return Bind(library, "g_object_unref", gio.object_unref) &&
         Bind(library, "g_type_check_instance_is_a", gio.type_check_instance_is_a) &&
         Bind(library, "g_app_info_get_default_for_type", gio.app_info_get_default_for_type) &&
         Bind(library, "g_app_info_get_commandline", gio.app_info_get_commandline) &&
         Bind(library, "g_app_info_supports_uris", gio.app_info_supports_uris) &&
         Bind(library, "g_app_launch_context_new", gio.app_launch_context_new) &&
         Bind(library, "g_content_type_get_mime_type", gio.content_type_get_mime_type) &&
         Bind(library, "g_content_type_guess", gio.content_type_guess) &&
         Bind(library, "g_file_new_for_path", gio.file_new_for_path) &&
         Bind(library, "g_file_query_info", gio.file_query_info) &&
         Bind(library, "g_file_info_get_content_type", gio.file_info_get_content_type) &&
         Bind(library, "g_desktop_app_info_get_type", gio.desktop_app_info_get_type) &&
         Bind(library, "g_desktop_app_info_get_string", gio.desktop_app_info_get_string) &&
         Bind(library, "g_desktop_app_info_launch_uris_as_manager",
              gio.desktop_app_info_launch_uris_as_manager);
}

}  // namespace

const GioCalls* Gio() { return LoadOnce<GioCalls>("libgio-2.0.so.0", BindAll); }

}  // namespace corvale::platform::detail
