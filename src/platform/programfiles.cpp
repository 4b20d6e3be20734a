/*
 * Answers two questions about a program file on the host: which desktop entry launches it, and
 * which Debian package version installed it. FindDesktopEntryFor walks .desktop files and runs
 * each Exec line through ProgramOfCommandLine. It then compares the resolved program with the file
 * by identity, not by path text. DebianPackageVersion tries several spellings of the path with
 * "dpkg-query -S" and takes the first owning package from the output. It then asks "dpkg-query -W"
 * for that package's version. Both dpkg queries go through Run, which spawns the command and waits
 * for it to finish.
 */
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/desktopapps_internal.h"
#include "platform/programfiles_internal.h"

namespace corvale::platform::detail {
namespace {

namespace fs = std::filesystem;

using Chars = GCharPtr;

struct KeyFileFree {
  void operator()(GKeyFile* k) const { g_key_file_free(k); }
};

// A word counts as an assignment only when '=' follows at least one character, so "=x" and words
// without '=' are taken as the program.
bool IsEnvAssignment(const char* word) {
  const char* eq = std::strchr(word, '=');
  return eq != nullptr && eq != word;
}

// Compares file identity rather than spelling, so a symlink or a /bin versus /usr/bin path to the
// same file still matches. Gives false when either path cannot be checked.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Runs a program (searched in PATH) and returns its output when it exits with 0.
std::optional<std::string> Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gint status = 0;
  const gboolean ran =
      g_spawn_sync(nullptr, argv.data(), nullptr,
                   static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                   nullptr, nullptr, &out, nullptr, &status, nullptr);
  // Taking ownership before the status check frees the captured output on the failure path too.
  Chars owned(out);
  // A failed spawn (for example no dpkg-query in PATH), a nonzero exit and a death by signal all
  // give nothing.
  if (!ran || !g_spawn_check_wait_status(status, nullptr)) return std::nullopt;
  return std::string(out != nullptr ? out : "");
}

// "pkg1, pkg2: /path" → "pkg1" (diversion lines skipped).
std::string OwnerOfDpkgSearch(const std::string& output) {
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("diversion by")) continue;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    // Cuts at ": " or at the first comma, whichever comes first. For example, "libc6:amd64,
    // libc-bin: /usr/bin/ldd" gives "libc6:amd64", because the architecture colon has no blank
    // after it.
    std::string package = line.substr(0, std::min(colon, line.find(',')));
    if (!package.empty()) return package;
  }
  return {};
}

}  // namespace

std::string ProgramOfCommandLine(const char* exec) {
  if (exec == nullptr) return {};
  gchar** argv = nullptr;
  // The Exec line is split with shell quoting rules; an unbalanced quote fails the parse and gives
  // an empty result.
  if (!g_shell_parse_argv(exec, nullptr, &argv, nullptr)) return {};
  int i = 0;
  if (argv[i] != nullptr) {
    Chars base(g_path_get_basename(argv[i]));
    // Only one leading env is skipped, matched by base name so that "/usr/bin/env" counts as well.
    // The loop below then skips VAR=value words, so "env LANG=C foo --x" leaves argv[i] at "foo".
    if (std::strcmp(base.get(), "env") == 0) ++i;
  }
  while (argv[i] != nullptr && IsEnvAssignment(argv[i])) ++i;
  std::string program;
  if (argv[i] != nullptr) {
    // Resolves the word to an executable file through PATH; when none is found, program stays
    // empty.
    Chars found(g_find_program_in_path(argv[i]));
    if (found) program = found.get();
  }
  g_strfreev(argv);
  return program;
}

std::optional<DesktopEntryInfo> FindDesktopEntryFor(const std::string& hostPath,
                                                    const std::vector<std::string>& folders) {
  for (const auto& folder : folders) {
    std::error_code ec;
    std::vector<fs::path> entries;
    // An error ends the walk of this folder quietly (a missing folder yields no entries), and the
    // next folder is tried.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".desktop") entries.push_back(it->path());
    }
    // Sorting by full path makes the winner independent of directory order, so the same entry is
    // chosen on every run.
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
      std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
      if (!g_key_file_load_from_file(keys.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
        continue;
      }
      const char* group = G_KEY_FILE_DESKTOP_GROUP;
      Chars type(g_key_file_get_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr));
      // Entries without a Type key, or of any type other than Application (links, directories),
      // are skipped because they run no program.
      if (!type || std::strcmp(type.get(), "Application") != 0) continue;
      Chars exec(g_key_file_get_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
      const std::string program = ProgramOfCommandLine(exec.get());
      // An unresolvable Exec and a different file both move on to the next entry; only an identity
      // match stops the search.
      if (program.empty() || !SameFile(program, hostPath)) continue;
      Chars name(g_key_file_get_locale_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_NAME,
                                              nullptr, nullptr));
      Chars comment(g_key_file_get_locale_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_COMMENT,
                                                 nullptr, nullptr));
      // A missing Name or Comment gives an empty string rather than rejecting the entry.
      return DesktopEntryInfo{entry.string(), name ? name.get() : "", comment ? comment.get() : ""};
    }
  }
  return std::nullopt;
}

std::string DebianPackageVersion(const std::string& hostPath) {
  std::vector<std::string> candidates{hostPath};
  std::error_code ec;
  const fs::path real = fs::canonical(hostPath, ec);
  if (!ec) candidates.push_back(real.string());
  // Debian 12 merged /usr: dpkg may know a program as /bin/x while it lives in /usr/bin/x.
  for (std::size_t i = 0, n = candidates.size(); i < n; ++i) {
    const std::string& c = candidates[i];
    candidates.push_back(c.starts_with("/usr/") ? c.substr(4) : "/usr" + c);
  }
  for (const auto& candidate : candidates) {
    // dpkg-query is asked only about absolute paths; an empty hostPath is skipped here.
    if (candidate.empty() || candidate.front() != '/') continue;
    const auto found = Run({"dpkg-query", "-S", candidate});
    if (!found) continue;
    const std::string package = OwnerOfDpkgSearch(*found);
    if (package.empty()) continue;
    const auto version = Run({"dpkg-query", "-W", "-f=${Version}", package});
    // The first candidate whose owner reports a non-empty version wins. When hostPath is already
    // canonical, the duplicate candidates only repeat a query.
    if (version && !version->empty()) return *version;
  }
  return {};
}

}  // namespace corvale::platform::detail
