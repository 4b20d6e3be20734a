/*
 * Builds the shared sandbox the platform tests run in, plus the file and timing helpers they use.
 * CreatePlatformSandbox points HOME and the XDG variables into a new temporary folder. It writes
 * four handler scripts, a desktop entry for each, and a mimeapps.list that makes them the
 * defaults, so opening files and links reaches the scripts. Each script appends a line to a log
 * that HandlerLog reads. main creates the sandbox before the QApplication and removes it only
 * after the application is destroyed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "sandbox.h"

namespace corvale::testing {
namespace {

namespace fs = std::filesystem;

// This is the one sandbox of the run. Its root stays empty until CreatePlatformSandbox fills it,
// and RemovePlatformSandbox checks for that.
Sandbox sandbox;

// A handler script: logs its working folder and arguments, then lingers a little so the
// tests can see it running.
std::string HandlerScript(const fs::path& log) {
  // Each run appends one line: the working folder, then each argument after a "|", e.g.
  // "/tmp/w|/a/b.txt". The 0.3 s sleep keeps the process alive while tests look for it.
  return "#!/bin/sh\n"
         "line=\"$(pwd)\"\n"
         "for a in \"$@\"; do line=\"$line|$a\"; done\n"
         "echo \"$line\" >> '" +
         log.string() +
         "'\n"
         "sleep 0.3\n";
}

void Entry(const fs::path& folder, const std::string& id, const std::string& name,
           const std::string& exec, const std::string& mimeTypes) {
  // Exec ends in %f (a file path) or %u (a URL), the placeholder the desktop entry format fills
  // in.
  WriteFile(folder / (id + ".desktop"), "[Desktop Entry]\nType=Application\nName=" + name +
                                            "\nExec=" + exec + "\nMimeType=" + mimeTypes +
                                            "\nTerminal=false\n");
}

}  // namespace

const Sandbox& PlatformSandbox() { return sandbox; }

void CreatePlatformSandbox() {
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array rather than a
  // string literal.
  char pattern[] = "/tmp/corvale-platform-XXXXXX";
  const char* made = mkdtemp(pattern);
  // Nothing can run without the sandbox, so failing here ends the program.
  if (made == nullptr) std::abort();
  sandbox.root = made;
  sandbox.bin = sandbox.root / "bin";
  sandbox.logs = sandbox.root / "logs";
  const fs::path home = sandbox.root / "home";
  const fs::path data = home / ".local/share";
  const fs::path config = home / ".config";
  const fs::path systemData = sandbox.root / "usr-share";
  for (const auto& f : {sandbox.bin, sandbox.logs, data / "applications", config, systemData,
                        sandbox.root / "etc-xdg"}) {
    fs::create_directories(f);
  }
  // The system's MIME database tells file types; the system's applications stay out.
  fs::create_directory_symlink("/usr/share/mime", systemData / "mime");

  // These are set before the QApplication and the tests start, so everything that reads them later
  // sees the sandbox.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (sandbox.root / "etc-xdg").c_str(), 1);
  setenv("XDG_CURRENT_DESKTOP", "", 1);
  setenv("GIO_USE_VFS", "local", 1);

  // Writes testviewer, testbrowser, testmail and testfiles, each logging to its own name plus
  // ".log"; the Exec lines below name these files.
  for (const char* handler : {"viewer", "browser", "mail", "files"}) {
    WriteFile(sandbox.bin / (std::string("test") + handler),
              HandlerScript(sandbox.logs / (std::string(handler) + ".log")), true);
  }
  const fs::path apps = data / "applications";
  Entry(apps, "corvale-test-viewer", "Corvale Test Viewer 2",
        (sandbox.bin / "testviewer").string() + " %f", "text/plain;application/xhtml+xml;");
  Entry(apps, "corvale-test-browser", "Test Browser",
        (sandbox.bin / "testbrowser").string() + " %u",
        "x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/file;text/html;");
  Entry(apps, "corvale-test-mail", "Test Mail", (sandbox.bin / "testmail").string() + " %u",
        "x-scheme-handler/mailto;");
  Entry(apps, "corvale-test-files", "Test Files", (sandbox.bin / "testfiles").string() + " %u",
        "inode/directory;");
  // Makes the entries above the defaults, keyed by their file names without the folder.
  WriteFile(config / "mimeapps.list",
            "[Default Applications]\n"
            "text/plain=corvale-test-viewer.desktop\n"
            "application/xhtml+xml=corvale-test-viewer.desktop\n"
            "text/html=corvale-test-browser.desktop\n"
            "x-scheme-handler/file=corvale-test-browser.desktop\n"
            "x-scheme-handler/http=corvale-test-browser.desktop\n"
            "x-scheme-handler/https=corvale-test-browser.desktop\n"
            "x-scheme-handler/mailto=corvale-test-mail.desktop\n"
            "inode/directory=corvale-test-files.desktop\n");
}

void RemovePlatformSandbox() {
  std::error_code ec;
  if (sandbox.root.empty()) return;
  // Stick-like folders are read-only: their entries can go only once they are writable again.
  for (fs::recursive_directory_iterator it(sandbox.root, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(sandbox.root, ec);
}

std::string HandlerLog(const std::string& handler) {
  return ReadFile(sandbox.logs / (handler + ".log"));
}

// Checks done, then processes Qt events and sleeps 10 ms until done holds or the limit passes. It
// returns false on timeout, and done is always checked at least once, even with a zero limit.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

fs::path FreshFolder(const std::string& name) {
  // The counter makes every folder of the run unique, e.g. "disc-1", then "disc-2" for a second
  // call with the same name.
  static std::atomic<int> counter{0};
  const fs::path folder = sandbox.root / "work" / (name + "-" + std::to_string(++counter));
  fs::create_directories(folder);
  return folder;
}

void WriteFile(const fs::path& path, const std::string& text, bool executable) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its rights change. Any existing file is overwritten.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) {
    // The execute bits are added to the existing rights, not set in their place.
    fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields an empty string.
  text << in.rdbuf();
  return text.str();
}

}  // namespace corvale::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing tests needs neither the sandbox nor a QApplication.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // test discovery: no display needed
  // The tests drive their dialogs offscreen unless told otherwise.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  corvale::testing::CreatePlatformSandbox();
  int result = 0;
  {
    // Scoped so the application is gone before the sandbox folder is removed.
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Corvale Platform Tests"));
    result = RUN_ALL_TESTS();
  }
  corvale::testing::RemovePlatformSandbox();
  return result;
}
