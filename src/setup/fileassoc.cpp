/*
 * Associates a file extension with a program on freedesktop desktops, in the folders that
 * AssociationFolders names. AssociateExtension writes a shared-mime-info package under
 * dataHome/mime/packages and rebuilds the database with update-mime-database. It then writes a
 * hidden desktop entry under dataHome/applications and makes that entry the type's default in
 * configHome/mimeapps.list, stopping at the first failure. RemoveExtensionKey undoes these steps:
 * it removes the rebuilt database once no package is left, and takes back the default only while
 * it still names this handler. The mimeapps.list functions take and return text, so all file
 * reading and writing stays in those two functions.
 */
#include "setup/fileassoc.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "icons/suiteicon.h"
#include "setup/launchers.h"
#include "setup/runprogram.h"

namespace corvale::setup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultsGroup = "[Default Applications]";
// What update-mime-database writes beside the packages folder, besides one folder per media
// type ("application", "text", ...).
constexpr std::array<const char*, 12> kMimeDatabaseFiles{
    "XMLnamespaces", "aliases",    "generic-icons", "globs",     "globs2", "icons",
    "magic",         "mime.cache", "subclasses",    "treemagic", "types",  "version"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Escapes the characters that could end an attribute or an element, since the values here land in
// double-quoted attributes and in element text.
std::string XmlEscape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Splits on \n only: a final line without \n is kept, a trailing \n adds no empty line, and a \r
// stays on its line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file that cannot be opened reads as empty text, so a missing mimeapps.list starts out blank.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside the old file and renamed over it, so a failed write leaves the old one.
bool WriteAtomically(const fs::path& path, const std::string& text) {
  // The temporary file sits in the same folder, so the rename replaces the target in one step.
  const fs::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // flush reports whether every byte was written; on failure the old file is left as it was.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

fs::path MimeFolder(const AssociationFolders& folders) {
  return fs::path(folders.dataHome) / "mime";
}
fs::path PackagePath(const AssociationFolders& folders) {
  return MimeFolder(folders) / "packages" / kMimePackageName;
}
fs::path HandlerPath(const AssociationFolders& folders) {
  return fs::path(folders.dataHome) / "applications" / kHandlerEntryName;
}
fs::path MimeAppsPath(const AssociationFolders& folders) {
  return fs::path(folders.configHome) / "mimeapps.list";
}

// Nothing but the defaults group's header and blank lines.
bool OnlyEmptyDefaults(std::string_view mimeApps) {
  // Exactly one header is required: empty text, or text with two headers, does not count. A blank
  // line holds nothing but spaces, tabs and carriage returns.
  int headers = 0;
  for (const std::string& line : Lines(mimeApps)) {
    if (line == kDefaultsGroup) {
      ++headers;
    } else if (line.find_first_not_of(" \t\r") != std::string::npos) {
      return false;
    }
  }
  return headers == 1;
}

// The database of a mime folder whose packages folder is empty: it describes nothing now.
// Only the names update-mime-database writes go, and media-type folders once empty.
void RemoveMimeDatabase(const fs::path& mimeFolder) {
  std::error_code ec;
  for (const char* name : kMimeDatabaseFiles) {
    const fs::path file = mimeFolder / name;
    // Only regular files of those names are removed, never symlinks, and errors are ignored.
    if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::remove(file, ec);
  }
  for (fs::directory_iterator it(mimeFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code kind;
    if (entry.path().filename() != "packages" && entry.is_directory(kind) &&
        !entry.is_symlink(kind)) {
      std::error_code ignored;
      fs::remove(entry.path(), ignored);  // refused while it holds anything
    }
  }
}

}  // namespace

// The folders of the package, the handler entry and mimeapps.list, in that order;
// AssociateExtension creates all three first.
std::vector<std::string> FoldersOfAssociation(const AssociationFolders& folders) {
  return {PackagePath(folders).parent_path().string(), HandlerPath(folders).parent_path().string(),
          MimeAppsPath(folders).parent_path().string()};
}

std::string MimeTypeOfExtension(std::string_view extension) {
  // .mnu in any case gets kMenuMimeType; any other extension gets a generated type, so ".TXT" ends
  // in "txt" after the fixed prefix.
  if (Lower(extension) == ".mnu") return std::string(kMenuMimeType);
  std::string name = Lower(extension);
  if (!name.empty() && name.front() == '.') name.erase(0, 1);
  return "application/x-corvale-" + name;
}

// Rewrites mimeapps.list text so that the defaults group holds one line for the type, or none when
// entry is empty. Every line for the type in that group goes. The new line is placed at the
// group's end, before its trailing blank lines, and a missing group is appended after a blank
// line. For example, "[Default Applications]\nx=a;\n\n[Other]\n" with type x and entry h gives
// "[Default Applications]\nx=h;\n\n[Other]\n".
std::string SetDefaultApplication(std::string_view mimeApps, std::string_view type,
                                  std::string_view entry) {
  std::vector<std::string> lines = Lines(mimeApps);
  const std::string prefix = std::string(type) + "=";
  const std::string wanted = entry.empty() ? "" : prefix + std::string(entry) + ";";
  bool inDefaults = false;
  bool groupFound = false;
  std::size_t insertAt = lines.size();
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& line = lines[i];
    if (line.starts_with("[")) {
      // Leaving the defaults group: the group ends where the next header begins.
      if (inDefaults) insertAt = i;
      inDefaults = line == kDefaultsGroup;
      if (inDefaults) groupFound = true;
    } else if (inDefaults && line.starts_with(prefix)) {
      lines.erase(lines.begin() + static_cast<long>(i));
      // No ++i here, because the next line has moved into place i.
      continue;
    }
    ++i;
  }
  if (!wanted.empty()) {
    if (!groupFound) {
      if (!lines.empty() && !lines.back().empty()) lines.push_back("");
      lines.push_back(std::string(kDefaultsGroup));
      insertAt = lines.size();
    } else if (inDefaults) {
      insertAt = lines.size();
    }
    // Before the blank lines that close the group.
    while (insertAt > 0 && lines[insertAt - 1].empty()) --insertAt;
    lines.insert(lines.begin() + static_cast<long>(insertAt), wanted);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Gives the value of the first line for the type in the defaults group, up to its first semicolon;
// for example, "x=h;y;" gives "h". The result is empty when no such line exists.
std::string DefaultApplication(std::string_view mimeApps, std::string_view type) {
  const std::string prefix = std::string(type) + "=";
  bool inDefaults = false;
  for (const std::string& line : Lines(mimeApps)) {
    if (line.starts_with("[")) {
      inDefaults = line == kDefaultsGroup;
    } else if (inDefaults && line.starts_with(prefix)) {
      std::string value = line.substr(prefix.size());
      return value.substr(0, value.find(';'));
    }
  }
  return {};
}

bool AssociateExtension(std::string_view extension, const std::string& program,
                        std::string_view description, const AssociationFolders& folders,
                        std::string& error) {
  const std::string type = MimeTypeOfExtension(extension);
  std::error_code ec;
  // Creation errors are not checked here; a missing folder shows up as a failed write below.
  for (const std::string& folder : FoldersOfAssociation(folders)) {
    fs::create_directories(folder, ec);
  }

  const std::string package =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" +
      type +
      "\">\n"
      "    <comment>" +
      XmlEscape(description) +
      "</comment>\n"
      "    <glob pattern=\"*" +
      XmlEscape(Lower(extension)) +
      "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  if (!WriteAtomically(PackagePath(folders), package)) {
    error = "Could not write " + PackagePath(folders).string();
    return false;
  }
  // update-mime-database rebuilds the folder's database from every package in it, this one
  // included.
  if (!RunProgram({"update-mime-database", MimeFolder(folders).string()})) {
    error = "Could not update the MIME database in " + MimeFolder(folders).string();
    return false;
  }
  // NoDisplay keeps the handler out of application menus, and %f is where the opened file's path
  // goes.
  const std::string handler = "[Desktop Entry]\nType=Application\nName=" +
                              EscapeEntryValue(fs::path(program).filename().string()) +
                              "\nExec=" + EscapeEntryValue(ProgramCommand(program) + " %f") +
                              "\nMimeType=" + type + ";\nIcon=" + icons::kThemedIconName +
                              "\nNoDisplay=true\nTerminal=false\n";
  if (!WriteAtomically(HandlerPath(folders), handler)) {
    error = "Could not write " + HandlerPath(folders).string();
    return false;
  }
  // Other lines of the file are kept. Steps before a failing one stay done, because nothing is
  // undone.
  const std::string mimeApps = ReadText(MimeAppsPath(folders));
  if (!WriteAtomically(MimeAppsPath(folders),
                       SetDefaultApplication(mimeApps, type, kHandlerEntryName))) {
    error = "Could not write " + MimeAppsPath(folders).string();
    return false;
  }
  return true;
}

// Returns true when any step failed, including when no package was there to remove, since
// fs::remove reports that case as false.
bool RemoveExtensionKey(std::string_view extension, const AssociationFolders& folders) {
  const std::string type = MimeTypeOfExtension(extension);
  std::error_code ec;
  // The package is the association: without it there was nothing to take back.
  bool failed = !fs::remove(PackagePath(folders), ec) || ec;
  // The database is rebuilt from the packages left (also when ours was gone already); with
  // none left it describes nothing and goes.
  const fs::path packages = PackagePath(folders).parent_path();
  if (fs::is_directory(packages, ec)) {
    if (!RunProgram({"update-mime-database", MimeFolder(folders).string()})) failed = true;
    // Only once no package at all is left, whether this one or another.
    if (fs::is_empty(packages, ec) && !ec) RemoveMimeDatabase(MimeFolder(folders));
  }
  fs::remove(HandlerPath(folders), ec);
  const std::string mimeApps = ReadText(MimeAppsPath(folders));
  // Only our own default is taken back; one the user chose since stays.
  if (DefaultApplication(mimeApps, type) == kHandlerEntryName) {
    const std::string rest = SetDefaultApplication(mimeApps, type, "");
    // When nothing but an empty defaults group would remain, the file is removed rather than left
    // holding just a header.
    if (OnlyEmptyDefaults(rest)) {
      if (!fs::remove(MimeAppsPath(folders), ec) || ec) failed = true;
    } else if (!WriteAtomically(MimeAppsPath(folders), rest)) {
      failed = true;
    }
  }
  return failed;
}

}  // namespace corvale::setup
