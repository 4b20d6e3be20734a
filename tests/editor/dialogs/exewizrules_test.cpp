/*
 * Tests the rules behind the executable build wizard: how a typed target path is tidied and split,
 * which menu captions the second page lists and in what order, how the default menu reorders the
 * package's sources, and which files in a folder count as menus. Each test feeds tables of inputs
 * and expected outputs to free functions, so no dialog or shared state is involved. Only the last
 * test touches the disk, through a scratch folder.
 */
#include "editor/dialogs/exewizrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_files.h"

namespace corvale::editor {
namespace {

using Names = std::vector<std::string>;

TEST(ExeWizardRulesTest, TargetNamesAreTidiedAsTheWizardDoes) {
  // typed is the path as entered; browsed is what BrowsedTarget must give. "/cd/main.mnu.exe"
  // becomes "/cd/main.exe" because each ".mnu" goes wherever it sits, while "MAIN.MNU" stays
  // because matching is case-sensitive.
  struct Case {
    const char* typed;
    const char* browsed;
  };
  // Linux programs carry no suffix: nothing is appended, every ".mnu" goes.
  const std::vector<Case> cases = {
      {"/cd/main.mnu", "/cd/main"},     {"/cd/main.mnu.exe", "/cd/main.exe"},
      {"/cd/a.mnu/b.mnu", "/cd/a/b"},   {"/cd/Start", "/cd/Start"},
      {"/cd/MAIN.MNU", "/cd/MAIN.MNU"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowsedTarget(c.typed), c.browsed) << c.typed;
    EXPECT_EQ(WithExecutableSuffix(c.typed), c.typed);
  }
}

// The folder keeps its trailing slash, a bare name has an empty folder, and a path ending in a
// slash has an empty name. NameLength counts characters, so "Démarrer" is 8 even though é takes
// two UTF-8 bytes.
TEST(ExeWizardRulesTest, TargetSplitsIntoFolderAndName) {
  EXPECT_EQ(TargetFolder("/cd/sub/Start"), "/cd/sub/");
  EXPECT_EQ(TargetFileName("/cd/sub/Start"), "Start");
  EXPECT_EQ(TargetFolder("Start"), "");
  EXPECT_EQ(TargetFileName("Start"), "Start");
  EXPECT_EQ(TargetFileName("/cd/"), "");
  EXPECT_EQ(NameLength("Démarrer"), 8u);
}

TEST(ExeWizardRulesTest, PageTwoListsTheReferenceFirstAndEveryOtherMenuOnce) {
  struct Case {
    const char* reference;
    Names files;
    Names captions;
  };
  // The reference's caption takes the first slot and the first file moves to the reference's old
  // slot: with "c.mnu", a,b,c gives c,b,a. A reference absent from the list replaces the first
  // entry. A name without ".mnu" leaves the list alone, and an empty list stays empty.
  const std::vector<Case> cases = {
      {"b.mnu", {"a.mnu", "b.mnu", "c.mnu"}, {"b", "a", "c"}},
      {"a.mnu", {"a.mnu", "b.mnu", "c.mnu"}, {"a", "b", "c"}},
      {"c.mnu", {"a.mnu", "b.mnu", "c.mnu"}, {"c", "b", "a"}},
      {"Menu 4", {"a.mnu", "b.mnu"}, {"a", "b"}},  // never saved: the first file leads
      {"gone.mnu", {"a.mnu", "b.mnu"}, {"gone", "b"}},
      {"B.mnu", {"a.mnu", "b.mnu"}, {"B", "b"}},  // captions compare with case
      {"a.mnu", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuCaptions(c.reference, c.files), c.captions) << c.reference;
  }
}

TEST(ExeWizardRulesTest, TheDefaultMenuSwapsPlacesWithTheFirst) {
  struct Case {
    Names ticked;
    const char* defaultCaption;
    Names sources;
  };
  // The default caption swaps with the first ticked one, then each caption becomes folder + file
  // name. The suffix comes from the folder's real file ("C.MNU" stays upper case), and "x", with
  // no file, gets ".mnu".
  const Names files = {"a.mnu", "b.mnu", "C.MNU", "d.mnu"};
  const std::vector<Case> cases = {
      {{"a", "C"}, "C", {"/m/C.MNU", "/m/a.mnu"}},
      {{"a", "b", "C", "d"}, "d", {"/m/d.mnu", "/m/b.mnu", "/m/C.MNU", "/m/a.mnu"}},
      {{"b", "a"}, "b", {"/m/b.mnu", "/m/a.mnu"}},
      {{"x"}, "x", {"/m/x.mnu"}},  // not in the folder: the build reports it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackageSourceList(c.ticked, c.defaultCaption, "/m/", files), c.sources)
        << c.defaultCaption;
  }
}

TEST(ExeWizardRulesTest, TheMenuListHoldsTheFolderMenusSortedByName) {
  testing::ScratchFolder folder;
  // Only the three regular ".mnu" files may be listed; "menu.mnu.bak" and "notes.txt" are left
  // out.
  for (const char* name : {"b.mnu", "A.MNU", "c.mnu", "notes.txt", "menu.mnu.bak"}) {
    testing::PutFileBytes(folder.path() / name, {'x'});
  }
  // A directory carrying the menu suffix must not be taken for a menu.
  std::filesystem::create_directory(folder.path() / "folder.mnu");
  EXPECT_EQ(MenuFilesOf(folder.Folder()), (Names{"A.MNU", "b.mnu", "c.mnu"}));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(MenuFilesOf(folder.Folder() + "missing/").empty());
}

}  // namespace
}  // namespace corvale::editor
