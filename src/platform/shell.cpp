#include "platform/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/defaultapps.h"
#include "platform/desktopapps_internal.h"
#include "platform/programstart_internal.h"

extern char** environ;

namespace corvale::platform {
namespace {

// Children we reaped: their ids may be reused by unrelated processes later, so a second
// question about them must still answer "ended".
std::mutex reapedMutex;
std::set<pid_t> reapedChildren;

// A new child may carry the id of one reaped before.
void ForgetReaped(pid_t pid) {
  std::lock_guard lock(reapedMutex);
  reapedChildren.erase(pid);
}

int CodeOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kLaunchFileNotFound;
    case EACCES:
    case EPERM:
      return kLaunchAccessDenied;
    case ENOEXEC:
      return kLaunchNoAssociation;
    default:
      return kLaunchFailed;
  }
}

// start: the file to execute and the words before the program's own arguments.
LaunchResult SpawnProgram(const std::vector<std::string>& start,
                          const std::vector<std::string>& args, const std::string& workingFolder) {
  const std::string& program = start.front();
  std::vector<char*> argv;
  argv.reserve(start.size() + args.size() + 1);
  for (const auto& word : start) argv.push_back(const_cast<char*>(word.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, default signal handling and an empty signal mask: the program
  // must not inherit what this process set up for itself.
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &noSignals);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(
      &attributes,
      static_cast<short>(POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return {CodeOfErrno(error), 0};
  ForgetReaped(pid);
  return {kLaunchOk, pid};
}

struct AppLaunch {
  std::string workingFolder;
  pid_t pid = 0;
};

void ChangeFolderInChild(gpointer data) {
  // Runs in the child between fork and exec: only async-signal-safe calls.
  const auto* launch = static_cast<const AppLaunch*>(data);
  if (chdir(launch->workingFolder.c_str()) != 0) _exit(127);
}

void KeepPid(GDesktopAppInfo*, GPid pid, gpointer data) {
  static_cast<AppLaunch*>(data)->pid = pid;
}

// A desktop entry's application; null for any other kind. Only called with an application,
// which exists only when GIO was loaded.
GDesktopAppInfo* DesktopApp(GAppInfo* app) {
  const detail::GioCalls& gio = *detail::Gio();
  if (!gio.type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(app),
                                    gio.desktop_app_info_get_type())) {
    return nullptr;
  }
  return reinterpret_cast<GDesktopAppInfo*>(app);
}

LaunchResult LaunchApp(GAppInfo* app, const std::string& uri, const std::string& workingFolder) {
  GDesktopAppInfo* desktopApp = app != nullptr ? DesktopApp(app) : nullptr;
  if (desktopApp == nullptr) return {kLaunchNoAssociation, 0};
  const detail::GioCalls& gio = *detail::Gio();

  AppLaunch launch{workingFolder, 0};
  // An entry's own Path= wins over the folder the menu gives.
  gchar* entryPath = gio.desktop_app_info_get_string(desktopApp, "Path");
  const bool changeFolder = !workingFolder.empty() && (entryPath == nullptr || *entryPath == 0);
  g_free(entryPath);

  std::unique_ptr<GAppLaunchContext, detail::GObjectUnref> context(gio.app_launch_context_new());
  GList uris{};
  uris.data = const_cast<char*>(uri.c_str());
  GError* error = nullptr;
  const gboolean launched = gio.desktop_app_info_launch_uris_as_manager(
      desktopApp, &uris, context.get(),
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
      changeFolder ? ChangeFolderInChild : nullptr, changeFolder ? &launch : nullptr, KeepPid,
      &launch, &error);
  if (!launched) {
    const bool missing =
        error != nullptr && error->domain == G_SPAWN_ERROR && (error->code == G_SPAWN_ERROR_NOENT);
    if (error != nullptr) g_error_free(error);
    // The application's program is gone: as good as no application for the file.
    return {missing ? kLaunchNoAssociation : kLaunchFailed, 0};
  }
  if (launch.pid > 0) ForgetReaped(launch.pid);
  return {kLaunchOk, launch.pid};
}

LaunchResult LaunchWithApp(const std::string& contentType, const std::string& uri,
                           const std::string& workingFolder) {
  const auto app = detail::DefaultAppForType(contentType);
  return LaunchApp(app.get(), uri, workingFolder);
}

// A place in a page ("...page.html#topic"): the page's application (or, when its type has
// none, the handler of file addresses) gets the whole address when it takes addresses; one
// that takes only file names, or fails with the place, gets the page itself.
LaunchResult LaunchPlaceInPage(const std::string& contentType, const std::string& pageUri,
                               const std::string& fragment, const std::string& workingFolder) {
  detail::AppInfoPtr app = detail::DefaultAppForType(contentType);
  if (!app) app = detail::DefaultAppForType("x-scheme-handler/file");
  if (!app || DesktopApp(app.get()) == nullptr) return {kLaunchNoAssociation, 0};
  if (detail::Gio()->app_info_supports_uris(app.get())) {
    const LaunchResult placed = LaunchApp(app.get(), pageUri + fragment, workingFolder);
    if (placed.ok()) return placed;
  }
  return LaunchApp(app.get(), pageUri, workingFolder);
}

}  // namespace

LaunchResult ShellExecute(std::string_view verb, const std::string& target,
                          const std::vector<std::string>& args, const std::string& workingFolder,
                          ShowState /*show*/) {
  if (target.empty()) return {kLaunchFileNotFound, 0};
  if (!workingFolder.empty()) {
    struct stat folder {};
    if (::stat(workingFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
      return {kLaunchPathNotFound, 0};
    }
  }
  const std::string scheme = detail::SchemeOf(target);
  if (!scheme.empty()) {
    return LaunchWithApp("x-scheme-handler/" + scheme, target, workingFolder);
  }
  std::string hostPath = target;
  std::string fragment;  // "#topic" of a file address: a place in the page, not part of its name
  if (target.starts_with("file:")) {  // a file address is the file itself
    const std::size_t hash = target.find('#');
    if (hash != std::string::npos) fragment = target.substr(hash);
    detail::GCharPtr local(g_filename_from_uri(target.substr(0, hash).c_str(), nullptr, nullptr));
    if (!local) return {kLaunchFileNotFound, 0};
    hostPath = local.get();
  }

  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(hostPath, ec).lexically_normal();
  if (ec) return {kLaunchFileNotFound, 0};
  // A folder given as "docs/" is the folder docs.
  if (path.filename().empty() && path.has_relative_path()) path = path.parent_path();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {kLaunchFileNotFound, 0};
  const bool folder = S_ISDIR(info.st_mode);
  if (verb == "explore" && !folder) return {kLaunchNoAssociation, 0};

  if (!folder && S_ISREG(info.st_mode)) {
    const detail::ProgramStart start = detail::HowToStart(path.string());
    // A program that cannot run here is refused rather than opened as a document.
    if (start.form == detail::ProgramForm::Refused) return {kLaunchAccessDenied, 0};
    if (start.form == detail::ProgramForm::Program) {
      return SpawnProgram(start.argv, args, workingFolder);
    }
  }
  detail::GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  if (!uri) return {kLaunchFileNotFound, 0};
  if (folder) return LaunchWithApp("inode/directory", uri.get(), workingFolder);
  if (!fragment.empty()) {
    return LaunchPlaceInPage(ContentTypeOf(path.string()), uri.get(), fragment, workingFolder);
  }
  return LaunchWithApp(ContentTypeOf(path.string()), uri.get(), workingFolder);
}

bool ProcessRunning(pid_t pid) {
  if (pid <= 0) return false;
  {
    std::lock_guard lock(reapedMutex);
    if (reapedChildren.contains(pid)) return false;
  }
  int status = 0;
  const pid_t waited = ::waitpid(pid, &status, WNOHANG);
  if (waited == 0) return true;  // our child, still running
  if (waited == pid) {
    std::lock_guard lock(reapedMutex);
    reapedChildren.insert(pid);
    return false;
  }
  // Not our child (or already reaped elsewhere): does the process exist at all?
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace corvale::platform
