/*
 * Finds the program that opens a file or an address. ContentTypeOf turns the input into a
 * scheme-handler type for addresses, inode/directory for folders, or otherwise a MIME type from
 * GIO. DefaultAppForType and ProgramOfApp then turn that type into the default application's
 * program file. Each step yields an empty result when GIO or an association is missing.
 */
#include "platform/defaultapps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/desktopapps_internal.h"
#include "platform/programfiles_internal.h"

namespace corvale::platform {
namespace detail {

std::string SchemeOf(std::string_view fileOrUrl) {
  const std::string text(fileOrUrl);
  // g_uri_parse_scheme gives nothing for text without a scheme, such as a plain path, so that text
  // is handled as a file; schemes are lowercased, so "HTTP:" and "http:" match.
  GCharPtr scheme(g_uri_parse_scheme(text.c_str()));
  if (!scheme) return {};
  std::string lower(scheme.get());
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "file" addresses are documents: their type comes from the file itself.
  return lower == "file" ? std::string() : lower;
}

AppInfoPtr DefaultAppForType(const std::string& contentType) {
  const GioCalls* gio = Gio();
  // An empty type, which ContentTypeOf returns when it fails, is never looked up.
  if (contentType.empty() || gio == nullptr) return nullptr;
  return AppInfoPtr(gio->app_info_get_default_for_type(contentType.c_str(), FALSE));
}

std::string ProgramOfApp(GAppInfo* app) {
  return app == nullptr ? std::string()
                        : ProgramOfCommandLine(Gio()->app_info_get_commandline(app));
}

}  // namespace detail

std::string ContentTypeOf(std::string_view fileOrUrl) {
  const std::string scheme = detail::SchemeOf(fileOrUrl);
  // For example, "mailto:x" gives x-scheme-handler/mailto.
  if (!scheme.empty()) return "x-scheme-handler/" + scheme;
  std::string path(fileOrUrl);
  // A file: URI becomes a local path first; when that conversion fails, the URI text itself is
  // tried as a path.
  if (path.starts_with("file:")) {
    detail::GCharPtr local(g_filename_from_uri(path.c_str(), nullptr, nullptr));
    if (local) path = local.get();
  }
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  // Folders are recognised by stat alone, so they get a type even without GIO.
  if (exists && S_ISDIR(info.st_mode)) return "inode/directory";
  const detail::GioCalls* gio = detail::Gio();
  if (gio == nullptr) return {};
  if (exists) {
    // Content and name together, as the file manager decides.
    std::unique_ptr<GFile, detail::GObjectUnref> file(gio->file_new_for_path(path.c_str()));
    std::unique_ptr<GFileInfo, detail::GObjectUnref> fileInfo(
        gio->file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                             G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (fileInfo) {
      const char* type = gio->file_info_get_content_type(fileInfo.get());
      if (type != nullptr) {
        detail::GCharPtr mime(gio->content_type_get_mime_type(type));
        if (mime) return mime.get();
      }
    }
  }
  // A file that is not there is judged by its name alone.
  detail::GCharPtr base(g_path_get_basename(path.c_str()));
  // Only the base name is passed, with no data, so the name alone decides the type.
  detail::GCharPtr type(gio->content_type_guess(base.get(), nullptr, 0, nullptr));
  if (!type) return {};
  detail::GCharPtr mime(gio->content_type_get_mime_type(type.get()));
  return mime ? std::string(mime.get()) : std::string();
}

std::string DefaultProgramFor(std::string_view fileOrUrl) {
  const auto app = detail::DefaultAppForType(ContentTypeOf(fileOrUrl));
  return detail::ProgramOfApp(app.get());
}

std::string DefaultBrowserProgram() {
  // Whatever program handles http addresses counts as the browser.
  const auto app = detail::DefaultAppForType("x-scheme-handler/http");
  return detail::ProgramOfApp(app.get());
}

}  // namespace corvale::platform
