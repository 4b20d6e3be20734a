/*
 * Checks the DriveTable that maps drive letters to host folders, the Windows-1252 case folding its
 * name matching relies on, and the helpers that split names. ToHostPath finds each component on a
 * real disc folder without regard to case. ToWindowsPath goes back through the longest matching
 * drive folder. The existence checks resolve paths through the same lookup.
 */
#include "core/player/drivemap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_fixture.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using testing::DiscFolder;

TEST(DriveMap, LowerCp1252FollowsWindows) {
  EXPECT_EQ(LowerCp1252("ABC xyz 09\\:"), "abc xyz 09\\:");
  // Accented capitals, Š Œ Ž Ÿ; the multiplication sign D7 and ß stay.
  EXPECT_EQ(LowerCp1252("\xC0\xC9\xDE\x8A\x8C\x8E\x9F\xD7\xDF"),
            "\xE0\xE9\xFE\x9A\x9C\x9E\xFF\xD7\xDF");
  // The NoCase helpers compare after that folding, so only length or letters that differ beyond
  // case make them unequal.
  EXPECT_TRUE(EqualsNoCase("Sub.MNU", "sub.mnu"));
  EXPECT_FALSE(EqualsNoCase("sub.mnu", "sub.mn"));
  EXPECT_TRUE(StartsWithNoCase("WWW.example.com", "www"));
  EXPECT_TRUE(EndsWithNoCase("index.PDX", "pdx"));
  EXPECT_FALSE(EndsWithNoCase("dx", "pdx"));
}

TEST(DriveMap, FolderAndFileNameParts) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  // Only the backslash and a drive colon split a path, and the folder part keeps that separator.
  const std::vector<Case> cases = {
      {"D:\\docs\\manual.pdf", "D:\\docs\\", "manual.pdf"},
      {"D:\\docs\\", "D:\\docs\\", ""},
      {"C:Sub.mnu", "C:", "Sub.mnu"},
      {"manual.pdf", "", "manual.pdf"},
      {"docs/manual.pdf", "", "docs/manual.pdf"},  // "/" is not a separator here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
}

TEST(DriveMap, LettersAndNextFree) {
  DriveTable drives;
  // An unset letter maps to the host root. NextFreeLetter offers E first on an empty table, then
  // the next unset letter, and 0 once every letter up to Z is set.
  EXPECT_EQ(drives.DriveFolder('D'), fs::path("/"));
  EXPECT_EQ(drives.NextFreeLetter(), 'E');
  drives.SetDrive('d', "/media/cd");
  drives.SetDrive('E', "/media/usb");
  EXPECT_TRUE(drives.IsSet('D'));
  EXPECT_EQ(drives.DriveFolder('D'), fs::path("/media/cd"));
  EXPECT_EQ(drives.DriveFolder('c'), fs::path("/"));
  EXPECT_EQ(drives.NextFreeLetter(), 'F');
  for (char letter = 'F'; letter <= 'Z'; ++letter) drives.SetDrive(letter, "/x");
  EXPECT_EQ(drives.NextFreeLetter(), 0);
}

TEST(DriveMap, ToHostPathResolvesCaseAndDrives) {
  DiscFolder disc;
  disc.File("Docs/Manual.PDF");
  disc.File("Setup.exe");
  disc.File("caf\xC3\xA9/Read Me.txt");  // "café" written as UTF-8 on the host
  DriveTable drives;
  drives.SetDrive('D', disc.Root());
  const fs::path root = disc.Root();
  struct Case {
    std::string windows;
    fs::path host;
  };
  // Drive letters and names match in any case and both slashes work. Doubled separators collapse,
  // and a trailing separator stays as an empty last part. C: and a rooted path without a drive
  // both go to the host root.
  const std::vector<Case> cases = {
      {"D:\\docs\\manual.pdf", root / "Docs" / "Manual.PDF"},
      {"d:\\DOCS\\MANUAL.pdf", root / "Docs" / "Manual.PDF"},
      {"D:/docs/manual.pdf", root / "Docs" / "Manual.PDF"},
      {"D:\\\\docs\\\\manual.pdf", root / "Docs" / "Manual.PDF"},
      {"D:\\setup.exe", root / "Setup.exe"},
      {"D:\\", root / ""},
      {"D:\\docs\\", root / "Docs" / ""},
      {"D:\\CAF\xC9\\read me.TXT", root / "caf\xC3\xA9" / "Read Me.txt"},  // Windows-1252 É
      {"D:\\missing\\Manual.pdf", root / "missing" / "Manual.pdf"},        // kept as written
      {"C:\\etc", fs::path("/etc")},
      {"\\etc", fs::path("/etc")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drives.ToHostPath(c.windows), c.host) << c.windows;
  }
  // Relative paths are taken against the working folder.
  EXPECT_EQ(drives.ToHostPath("docs\\MANUAL.pdf", root), root / "Docs" / "Manual.PDF");
  // Without a working folder, a relative path is only converted, not looked up on disk.
  EXPECT_EQ(drives.ToHostPath("docs\\x.pdf"), fs::path("docs") / "x.pdf");
}

// When both spellings exist, the exact one is taken. Otherwise the first in byte order wins, and
// READ.ME comes before read.me because capitals have the smaller byte values.
TEST(DriveMap, ExactNameWinsOverOtherCase) {
  DiscFolder disc;
  disc.File("read.me", "lower");
  disc.File("READ.ME", "upper");
  DriveTable drives;
  drives.SetDrive('D', disc.Root());
  EXPECT_EQ(drives.ToHostPath("D:\\READ.ME"), disc.Root() / "READ.ME");
  EXPECT_EQ(drives.ToHostPath("D:\\read.me"), disc.Root() / "read.me");
  // Neither spelled exactly: the first name in order, whatever the listing order.
  EXPECT_EQ(drives.ToHostPath("D:\\Read.Me"), disc.Root() / "READ.ME");
}

// Host names are turned back into Windows-1252 text. A path with a character that has no such form
// gives no result, and so does a relative path.
TEST(DriveMap, ToWindowsPath) {
  DriveTable drives;
  drives.SetDrive('D', "/media/cd");
  drives.SetDrive('E', "/media/cd/inner");
  EXPECT_EQ(drives.ToWindowsPath("/media/cd/sub/x.pdf"), "D:\\sub\\x.pdf");
  EXPECT_EQ(drives.ToWindowsFolder("/media/cd"), "D:\\");
  EXPECT_EQ(drives.ToWindowsFolder("/media/cd/sub/"), "D:\\sub\\");
  EXPECT_EQ(drives.ToWindowsFolder("/media/cd/inner/a"), "E:\\a\\");  // the longest match
  // Matching goes by whole folder names: /media/cdrom is not under /media/cd, so it falls back to
  // C: with the full host path.
  EXPECT_EQ(drives.ToWindowsPath("/media/cdrom/x"), "C:\\media\\cdrom\\x");
  EXPECT_EQ(drives.ToWindowsPath("/media/cd/caf\xC3\xA9"), "D:\\caf\xE9");
  EXPECT_EQ(drives.ToWindowsPath("/media/cd/\xE2\x82\xAC"), "D:\\\x80");  // the euro sign
  EXPECT_FALSE(drives.ToWindowsPath("/media/cd/\xE2\x88\x9E"));           // no Windows-1252 form
  EXPECT_FALSE(drives.ToWindowsPath("relative/x"));
}

TEST(DriveMap, ExistenceTests) {
  DiscFolder disc;
  disc.File("Docs/Manual.pdf");
  disc.File("Docs/.hidden.pdf");
  disc.Folder("Folder.pdf");
  DriveTable drives;
  drives.SetDrive('D', disc.Root());
  struct Case {
    const char* path;
    bool file;
    bool any;
    bool normal;
  };
  // Each case gives FileExists, PathExists and NormalFileExists in that order. Folders count only
  // for PathExists, and a name starting with a dot is not a normal file.
  const std::vector<Case> cases = {
      {"D:\\docs\\manual.pdf", true, true, true},  {"D:\\DOCS\\.HIDDEN.pdf", true, true, false},
      {"D:\\folder.pdf", false, true, false},      {"D:\\docs\\", false, true, false},
      {"D:\\docs\\none.pdf", false, false, false}, {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(drives.FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(drives.PathExists(c.path), c.any) << c.path;
    EXPECT_EQ(drives.NormalFileExists(c.path), c.normal) << c.path;
  }
  EXPECT_TRUE(drives.FileExists("docs\\manual.pdf", disc.Root()));
  EXPECT_TRUE(IsHiddenName(".x"));
  EXPECT_FALSE(IsHiddenName("x."));
}

}  // namespace
}  // namespace corvale::core
