/*
 * Runs OpenHelpTopic for real against a throwaway XDG desktop and checks that the address reaches
 * the default HTML application. main builds the sandbox and points HOME and the XDG variables at
 * it before QApplication exists. A shell script is registered as the text/html handler, and the
 * test waits for it to write down the address it was started with. sandboxRoot is shared by
 * CreateDesktop, RecordFile, the test and the removal at the end of main.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "editor/dialogs/helptopics.h"

namespace corvale::editor {
namespace {

namespace fs = std::filesystem;

// Empty until CreateDesktop sets it; RecordFile and the clean-up rely on it being set first.
fs::path sandboxRoot;

void WriteText(const fs::path& path, const std::string& text) {
  // Parent folders are created first, so deep paths such as data/applications need no earlier
  // setup.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path RecordFile() { return sandboxRoot / "opened.txt"; }

// A desktop of its own, made before GIO first looks at the environment: the default
// application of web pages is a script that writes down the argument it was started with.
void CreateDesktop() {
  // mkdtemp rewrites the six X's in place, so the pattern must be a writable array. Without a
  // sandbox the run cannot go on, hence the abort.
  char pattern[] = "/tmp/corvale-help-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) std::abort();
  sandboxRoot = made;
  const fs::path data = sandboxRoot / "data";
  const fs::path config = sandboxRoot / "config";
  const fs::path systemData = sandboxRoot / "usr-share";
  fs::create_directories(systemData);
  fs::create_directories(sandboxRoot / "etc-xdg");
  // The system's MIME database tells file types; the system's applications stay out.
  fs::create_directory_symlink("/usr/share/mime", systemData / "mime");
  const fs::path recorder = sandboxRoot / "bin" / "pages";
  // The script writes to a .tmp file and then renames it, so WaitForFile never sees a half-written
  // record.
  WriteText(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + RecordFile().string() +
                          ".tmp'\nmv '" + RecordFile().string() + ".tmp' '" +
                          RecordFile().string() + "'\n");
  // Without the execute bit the launcher could not start the script.
  fs::permissions(recorder, fs::perms::owner_exec, fs::perm_options::add);
  // %u makes the launcher pass the address as one URL argument; MimeType ties the entry to HTML
  // pages.
  WriteText(data / "applications" / "corvale-test-pages.desktop",
            "[Desktop Entry]\nType=Application\nName=Test Pages\nExec=" + recorder.string() +
                " %u\nMimeType=text/html;\nTerminal=false\n");
  // Makes the script the default text/html application for this HOME.
  WriteText(config / "mimeapps.list",
            "[Default Applications]\ntext/html=corvale-test-pages.desktop\n");
  setenv("HOME", sandboxRoot.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Only the sandbox's data folder is searched, so installed applications cannot be picked instead
  // of the script.
  setenv("XDG_DATA_DIRS", systemData.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (sandboxRoot / "etc-xdg").c_str(), 1);
  setenv("XDG_CURRENT_DESKTOP", "", 1);
  // Keeps GIO to local files only.
  setenv("GIO_USE_VFS", "local", 1);
}

bool WaitForFile(const fs::path& path) {
  // The handler starts asynchronously, so the file is polled every 10 ms for up to 10 seconds;
  // false on timeout.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(HelpOpener, HandsTheTopicsAddressWithItsPlaceToTheDefaultApplication) {
  // The editor installed where a folder name needs escaping in an address.
  const fs::path program = sandboxRoot / "Autorun Corvale 8";
  fs::create_directories(program);
  fs::copy_file(CORVALE_HELP_FILE, program / kHelpFileName);
  for (const char* topic : {kHelpContents, kHelpShapes}) {
    SCOPED_TRACE(topic);
    // Removing the old record keeps the wait from finding the previous topic's output.
    fs::remove(RecordFile());
    ASSERT_TRUE(OpenHelpTopic(program.string() + "/", topic));
    ASSERT_TRUE(WaitForFile(RecordFile()));
    // The script prints the address plus a newline, and the folder passed with a trailing slash
    // must give the same address as without.
    EXPECT_EQ(ReadText(RecordFile()), HelpTopicUrl(program.string(), topic) + "\n");
  }
}

}  // namespace
}  // namespace corvale::editor

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing tests only needs the names, so no sandbox is made.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // test discovery: no desktop needed
  // Overwrite flag 0 keeps a platform the caller already chose.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  corvale::editor::CreateDesktop();
  int result = 0;
  {
    QApplication application(argc, argv);
    result = RUN_ALL_TESTS();
  }
  // The error_code overload keeps a failed clean-up from throwing and changing the result.
  std::error_code ec;
  std::filesystem::remove_all(corvale::editor::sandboxRoot, ec);
  return result;
}
