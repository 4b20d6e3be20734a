#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>

// The installer's steps run the system's MIME and desktop tools; every folder they could reach
// through the environment points into a sandbox, never at the user's own home.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/corvale-setup-tests-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path root = pattern;
  const fs::path home = root / "home";
  fs::create_directories(home / "Desktop");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
  setenv("TMPDIR", root.c_str(), 1);
  setenv("GIO_USE_VFS", "local", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  fs::remove_all(root, ec);
  return result;
}
