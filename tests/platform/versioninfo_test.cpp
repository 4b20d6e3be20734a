/*
 * Tests version numbers and product names as read from executables. Corvale's own binary carries
 * its version compiled in, even when data is appended to a copy. Other programs take their name
 * from a desktop entry and their version from a package lookup. VersionSources swaps in test
 * folders and a stub package lookup. The package text is parsed by ParsePackageVersion and printed
 * by FormatVersion in one of four formats.
 */
#include "platform/versioninfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/version.h"
#include "platform/executable.h"
#include "platform/programfiles_internal.h"
#include "sandbox.h"

namespace corvale::platform {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;
using testing::WriteFile;

TEST(VersionInfo, FormatsTheFourDesignedWays) {
  const VersionNumbers n{8, 2, 5, 1234};
  // With 8.2.5.1234, format 1 gives all four parts, 2 gives the major, 3 gives major.minor and 4
  // gives the minor alone. 0 and 5 are outside the formats and give "".
  const std::vector<std::pair<int, std::string>> cases{{1, "8.2.5.1234"}, {2, "8"}, {3, "8.2"},
                                                       {4, "2"},          {0, ""},  {5, ""}};
  for (const auto& [format, text] : cases) EXPECT_EQ(FormatVersion(n, format), text) << format;
}

TEST(VersionInfo, CorvalesOwnProgramsCarryTheirVersionCompiledIn) {
  const std::string self = ExecutablePath().string();
  VersionNumbers read{};
  // The optional pointer receives the four numbers besides the returned text.
  EXPECT_EQ(GetVersionNumber(self, 1, &read), core::kVersionText);
  EXPECT_EQ(read.major, core::kVersionMajor);
  EXPECT_EQ(read.minor, core::kVersionMinor);
  EXPECT_EQ(read.release, core::kVersionRelease);
  EXPECT_EQ(read.build, core::kVersionBuild);
  EXPECT_EQ(GetVersionNumber(self, 2), std::to_string(core::kVersionMajor));
  EXPECT_EQ(GetVersionName(self, false), "Autorun Corvale");
  EXPECT_EQ(GetVersionName(self, true), "Corvale");

  // A copy with a package appended (an autorun application) is still Corvale's player.
  const fs::path copy = FreshFolder("autorun") / "Sample Menu";
  // A copy with 100000 bytes and a trailer appended must still give the compiled-in version.
  fs::copy_file(self, copy);
  {
    std::ofstream append(copy, std::ios::binary | std::ios::app);
    append << std::string(100000, 'P') << "FPAK";
  }
  EXPECT_EQ(GetVersionNumber(copy.string(), 1), core::kVersionText);
}

TEST(VersionInfo, OtherProgramsAreNamedByTheirDesktopEntryAndVersionedByTheirPackage) {
  const fs::path folder = FreshFolder("viewer");
  const fs::path apps = folder / "applications";
  fs::create_directories(apps / "vendor");
  const fs::path viewer = folder / "acmeview";
  WriteFile(viewer, "#!/bin/sh\n", true);
  WriteFile(apps / "other.desktop",
            "[Desktop Entry]\nType=Application\nName=Something Else\nExec=/bin/true %f\n");
  // This entry sits in a subfolder and starts the program through env with an assignment first, so
  // the lookup must recurse and find the program past both. The other entry runs a different
  // program and must be ignored.
  WriteFile(apps / "vendor" / "acme.desktop",
            "[Desktop Entry]\nType=Application\nName=Acme PDF Viewer 5\nName[xx]=Acme\n"
            "Exec=env LANG=C " +
                viewer.string() + " --open %f\n");
  VersionSources sources;
  // The missing folder comes first, so the search must pass over it and go on to the next folder.
  sources.applicationFolders = {(folder / "absent").string(), apps.string()};
  sources.packageVersion = [&](const std::string& path) -> std::string {
    // The stub answers only for the viewer; any other path has no package.
    return fs::equivalent(path, viewer) ? "1:3.2.1-4" : "";
  };
  // Passing true asks for Corvale's own short name, so a foreign program gives "".
  EXPECT_EQ(GetVersionName(viewer.string(), false, sources), "Acme PDF");
  EXPECT_EQ(GetVersionName(viewer.string(), true, sources), "");
  EXPECT_EQ(GetVersionNumber(viewer.string(), 3, sources), "3.2");
  // The epoch "1:" and the revision "-4" are dropped, and the missing fourth part is filled with
  // 0.
  EXPECT_EQ(GetVersionNumber(viewer.string(), 1, sources), "3.2.1.0");

  // Nothing known: empty texts, and the last numbers read stay as they were.
  const fs::path unknown = folder / "unknown";
  WriteFile(unknown, "#!/bin/sh\n", true);
  VersionNumbers kept{7, 7, 7, 7};
  // Nothing is known about this program, so the numbers passed in keep their 7s.
  EXPECT_EQ(GetVersionNumber(unknown.string(), 1, sources, &kept), "");
  EXPECT_EQ(kept.major, 7);
  EXPECT_EQ(GetVersionName(unknown.string(), false, sources), "");
  EXPECT_EQ(GetVersionNumber((folder / "missing").string(), 1, sources), "");
}

TEST(VersionInfo, InstalledProgramsAreVersionedByDpkg) {
  // ls belongs to coreutils on every Debian system; /usr/bin/ls is the merged-/usr twin of
  // the /bin/ls dpkg knows.
  if (!fs::exists("/usr/bin/dpkg-query")) GTEST_SKIP() << "not a Debian system";
  const std::string version = detail::DebianPackageVersion("/usr/bin/ls");
  ASSERT_FALSE(version.empty());
  const auto numbers = ParsePackageVersion(version);
  ASSERT_TRUE(numbers.has_value()) << version;
  EXPECT_EQ(GetVersionNumber("/usr/bin/ls", 3),
            std::to_string(numbers->major) + "." + std::to_string(numbers->minor));
  // The sandbox's handler scripts belong to no package.
  EXPECT_EQ(detail::DebianPackageVersion(testing::PlatformSandbox().bin / "testviewer"), "");
}

TEST(VersionInfo, ReadsTheUpstreamPartOfDebianVersions) {
  struct Case {
    std::string text;
    std::optional<std::string> format1;
  };
  // Examples: "115.5.0esr-1~deb12u1" stops at the letters and gives 115.5.0.0. "1.2.3.4.5" keeps
  // the first four parts. A text that does not start with a digit, or an empty one, gives no
  // numbers.
  const std::vector<Case> cases{
      {"9.1-1", "9.1.0.0"},
      {"1:2.74.6+dfsg-0+deb12u1", "2.74.6.0"},
      {"115.5.0esr-1~deb12u1", "115.5.0.0"},
      {"2:8.2.3995-1+deb12u1", "8.2.3995.0"},
      {"1.2.3.4.5", "1.2.3.4"},
      {"20230101", "20230101.0.0.0"},
      {"abc-1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto numbers = ParsePackageVersion(c.text);
    ASSERT_EQ(numbers.has_value(), c.format1.has_value()) << c.text;
    if (numbers) {
      EXPECT_EQ(FormatVersion(*numbers, 1), *c.format1) << c.text;
    }
  }
}

TEST(VersionInfo, NormalisesViewerNames) {
  // Trailing words such as "Viewer", "Version" or "Ver" and the version after them are dropped;
  // the Adobe names map to "Adobe Acrobat".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Acme PDF Viewer 5", "Acme PDF"},
      {"Adobe Reader 9.0", "Adobe Acrobat"},
      {"Acrobat Pro", "Adobe Acrobat"},
      {"Foxit Reader", "Foxit"},
      {"Media Player Version 10", "Media Player"},
      {"Image Ver 2", "Image"},
      {"Document VIEWER", "Document"},
      {"Firefox ESR", "Firefox ESR"},
      {"", ""},
  };
  for (const auto& [name, normal] : cases) EXPECT_EQ(NormaliseProductName(name), normal) << name;
}

}  // namespace
}  // namespace corvale::platform
