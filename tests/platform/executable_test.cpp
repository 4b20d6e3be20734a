/*
 * Tests ExecutablePath, the reading of a loader's command line, and the mount point and volume
 * root lookups. One test copies the executable probe into a fresh folder and starts it from a
 * symbolic link to that folder, directly and through the loader. It then compares the two lines
 * the probe prints, its resolved own path and its volume root, against the canonical copy and the
 * folder named in CORVALE_DISC_ROOT.
 */
#include "platform/executable.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "sandbox.h"

namespace corvale::platform {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;

// Runs a command line through the shell in a folder and returns what it printed.
std::string Output(const std::string& command, const fs::path& folder) {
  // The folder is single-quoted so that blanks in it survive the shell.
  const std::string line = "cd '" + folder.string() + "' && " + command;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string out;
  std::array<char, 512> buffer{};
  // fgets reads at most 511 characters per call, so a longer line arrives in pieces that are
  // joined here.
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    out += buffer.data();
  pclose(pipe);
  return out;
}

TEST(ExecutablePath, IsThisProgramsRealFile) {
  EXPECT_TRUE(fs::equivalent(ExecutablePath(), "/proc/self/exe"));
  // Beyond naming the same file, the path must be the canonical one, with no links left in it.
  EXPECT_EQ(ExecutablePath(), fs::canonical("/proc/self/exe"));
}

TEST(ExecutablePath, FindsTheProgramAlsoWhenStartedThroughTheLoader) {
  const char* loader = "/lib64/ld-linux-x86-64.so.2";
  if (!fs::exists(loader)) GTEST_SKIP() << "no x86-64 loader here";
  // The disc: a copy of the probe, reached through a symbolic link, started by relative name.
  const fs::path disc = FreshFolder("disc");
  fs::copy_file(CORVALE_EXE_PROBE, disc / "Autorun");
  // The commands run with the link as their working folder, so the relative name ./Autorun reaches
  // the copy through the link.
  fs::create_directory_symlink(disc, disc.parent_path() / (disc.filename().string() + "-link"));
  const fs::path link = disc.parent_path() / (disc.filename().string() + "-link");
  const std::string real = fs::canonical(disc / "Autorun").string();
  // The started probes inherit this, and VolumeRoot is expected to return it when it is set (see
  // the last test).
  setenv("CORVALE_DISC_ROOT", disc.c_str(), 1);
  const std::vector<std::string> commands{
      "./Autorun",
      std::string(loader) + " ./Autorun",
      std::string(loader) + " --library-path /nonexistent --argv0 Menu ./Autorun extra args",
  };
  for (const auto& command : commands) {
    // In every way of starting it, the probe must report the link-free real path and the disc
    // folder, never the link.
    EXPECT_EQ(Output(command, link), real + "\n" + disc.string() + "\n") << command;
  }
  unsetenv("CORVALE_DISC_ROOT");
}

TEST(ExecutablePath, ReadsTheProgramOffTheLoadersCommandLine) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::optional<std::string> program;
  };
  // The program is the first word after the loader that is neither an option nor an option's
  // value. "--list" names none, and an option missing its value, a bare loader or an empty vector
  // all give nothing.
  const std::vector<Case> cases{
      {{"/lib64/ld-linux-x86-64.so.2", "./Autorun"}, "./Autorun"},
      {{"ld.so", "--library-path", "/lib", "--preload", "x.so", "prog", "a"}, "prog"},
      {{"ld.so", "--inhibit-cache", "--argv0", "name", "/d/Autorun"}, "/d/Autorun"},
      {{"ld.so", "--list"}, std::nullopt},
      {{"ld.so", "--library-path"}, std::nullopt},
      {{"ld.so"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramOfLoaderCommandLine(c.args), c.program);
}

TEST(VolumeRoot, IsTheDiscRootWhenSetElseTheMountPoint) {
  // /proc is a mount of its own, and "/" is its own mount point.
  EXPECT_EQ(MountPointOf("/proc/self/status"), fs::path("/proc"));
  EXPECT_EQ(MountPointOf("/"), fs::path("/"));
  // The mount point of a temporary folder: an ancestor on the same device whose parent is not.
  const fs::path folder = FreshFolder("volume");
  // A path that does not exist yet still gets the mount point of the folder it would be in.
  const fs::path mount = MountPointOf(folder / "file-not-there-yet");
  EXPECT_EQ(MountPointOf(folder), mount);
  // rfind from position 0 tests that the mount point is a prefix of the folder's path.
  EXPECT_EQ(folder.string().rfind(mount.string(), 0), 0u) << mount;
  struct stat a {
  }, b{};
  ASSERT_EQ(stat(folder.c_str(), &a), 0);
  ASSERT_EQ(stat(mount.c_str(), &b), 0);
  EXPECT_EQ(a.st_dev, b.st_dev);
  // Only a mount point other than "/" has a parent that lies on another device.
  if (mount != "/") {
    struct stat up {};
    ASSERT_EQ(stat(mount.parent_path().c_str(), &up), 0);
    EXPECT_NE(up.st_dev, b.st_dev);
  }

  // Cleared first so that a value left by another test cannot leak into the unset case.
  unsetenv("CORVALE_DISC_ROOT");
  EXPECT_EQ(VolumeRoot(folder), mount);
  setenv("CORVALE_DISC_ROOT", "/media/disc", 1);
  EXPECT_EQ(VolumeRoot(folder), fs::path("/media/disc"));
  unsetenv("CORVALE_DISC_ROOT");
}

}  // namespace
}  // namespace corvale::platform
