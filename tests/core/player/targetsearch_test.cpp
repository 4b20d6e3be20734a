#include "core/player/targetsearch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "disc_fixture.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using testing::DiscFolder;

// Records what a walk reports; cancels when the cancel test has run cancelAt times.
class RecordingObserver : public SearchObserver {
 public:
  void BeginWalk() override { ++walks; }
  bool SearchCancelled() override { return ++cancelTests == cancelAt; }
  void ShowSearchFolder(int index, std::string_view folder) override {
    shown.emplace_back(index, std::string(folder));
  }
  void PumpMessages() override { ++pumps; }
  void EndWalk(bool windowShown) override { endedWithWindow.push_back(windowShown); }

  int cancelAt = -1;
  int walks = 0;
  int cancelTests = 0;
  int pumps = 0;
  std::vector<std::pair<int, std::string>> shown;
  std::vector<bool> endedWithWindow;
};

class TargetSearch : public ::testing::Test {
 protected:
  TargetSearch() {
    drives.SetDrive('D', disc.Root());
    drives.SetDrive('E', other.Root());
  }
  DiscFolder disc;   // drive D, the source drive
  DiscFolder other;  // drive E, where the author's disc was
  DriveTable drives;
  RecordingObserver observer;
};

TEST_F(TargetSearch, StagesInOrder) {
  // One candidate per place the stages look, each spelt with other letter case than the
  // command; the search takes the first, and after its removal the next.
  struct Place {
    const char* file;    // host path below the drive's root
    bool onE;            // on drive E, else D
    const char* result;  // what the search returns
  };
  const std::vector<Place> places = {
      {"cd/Manual.PDF", false, "D:\\cd\\manual.pdf"},               // 1: sourceFolder
      {"Docs/Sub/manual.pdf", false, "D:\\docs\\sub\\manual.pdf"},  // 2: folder tails
      {"sub/manual.pdf", false, "D:\\sub\\manual.pdf"},
      {"manual.pdf", false, "D:\\manual.pdf"},
      {"Docs/manual.pdf", true, "E:\\Docs\\manual.pdf"},  // 3: the target's parents
      {"MANUAL.PDF", true, "E:\\manual.pdf"},
      {"cd/deep/Manual.Pdf", false, "D:\\cd\\deep\\Manual.Pdf"},  // 4: walk sourceFolder
      {"other/manual.pdf", false, "D:\\other\\manual.pdf"},       // 5: walk the drive
  };
  std::vector<fs::path> files;
  for (const Place& place : places) {
    files.push_back((place.onE ? other : disc).File(place.file));
  }
  const std::string target = "E:\\Docs\\sub\\manual.pdf";
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(SearchForTarget(target, "D:\\cd\\", drives, observer), places[i].result) << i;
    fs::remove(files[i]);
  }
  EXPECT_EQ(SearchForTarget(target, "D:\\cd\\", drives, observer), target);
  EXPECT_EQ(observer.walks, 2 + 1 + 2);  // stage 4 hit once, stage 5 hit once, both missed
}

TEST_F(TargetSearch, SkipsDoubledBackslashesAndHiddenNames) {
  other.File("a/b/x.pdf");
  // Found by its own folder only when that path has no doubled backslash.
  EXPECT_EQ(SearchForTarget("E:\\a\\b\\x.pdf", "D:\\", drives, observer), "E:\\a\\b\\x.pdf");
  EXPECT_EQ(SearchForTarget("E:\\a\\\\b\\x.pdf", "D:\\", drives, observer), "E:\\a\\\\b\\x.pdf");

  // Hidden names count neither as candidates nor in the walks.
  disc.File(".secret.pdf");
  disc.File(".cache/y.pdf");
  EXPECT_EQ(SearchForTarget("E:\\none\\.secret.pdf", "D:\\", drives, observer),
            "E:\\none\\.secret.pdf");
  EXPECT_EQ(SearchForTarget("E:\\y.pdf", "D:\\", drives, observer), "E:\\y.pdf");
}

TEST_F(TargetSearch, WalkIsBreadthFirstAndFindsFolders) {
  disc.File("a/b/c/x.pdf");
  disc.File("z/X.pdf");
  EXPECT_EQ(WalkFolders("x.pdf", "D:\\", false, drives, observer), "D:\\z\\X.pdf");
  disc.Folder("m/Target");
  EXPECT_EQ(WalkFolders("target", "D:\\", false, drives, observer), "D:\\m\\Target");
  EXPECT_EQ(WalkFolders("none.pdf", "D:\\", false, drives, observer), kNotFound);
  EXPECT_EQ(WalkFolders("y.pdf", "D:\\nowhere\\", false, drives, observer), kNotFound);
  EXPECT_TRUE(observer.shown.empty());
  EXPECT_EQ(observer.endedWithWindow, std::vector<bool>(4, false));
}

TEST_F(TargetSearch, WindowFromTheTwentyFirstFolder) {
  for (int i = 0; i < 25; ++i) {
    disc.Folder((i < 10 ? "f0" : "f") + std::to_string(i) + "/sub");
  }
  EXPECT_EQ(WalkFolders("none.pdf", "D:\\", true, drives, observer), kNotFound);
  // D:\ is folder 0, f00..f24 are 1..25, then their subfolders in the same order.
  ASSERT_EQ(observer.shown.size(), 51u - 20u);
  EXPECT_EQ(observer.shown[0], std::make_pair(20, std::string("D:\\f19\\")));
  EXPECT_EQ(observer.shown[5], std::make_pair(25, std::string("D:\\f24\\")));
  EXPECT_EQ(observer.shown[6], std::make_pair(26, std::string("D:\\f00\\sub\\")));
  EXPECT_EQ(observer.endedWithWindow, std::vector<bool>{true});
  EXPECT_EQ(observer.cancelTests, 51);
  EXPECT_EQ(observer.pumps, 51);
}

TEST_F(TargetSearch, CancelReturnsTheBareName) {
  disc.File("a/b/c/x.pdf");
  observer.cancelAt = 3;  // before the third folder
  EXPECT_EQ(WalkFolders("x.pdf", "D:\\", false, drives, observer), "x.pdf");
  EXPECT_EQ(observer.pumps, 2);

  // A cancelled walk ends the search: stage 5 does not run.
  RecordingObserver cancelling;
  cancelling.cancelAt = 1;
  EXPECT_EQ(SearchForTarget("E:\\docs\\x.pdf", "D:\\", drives, cancelling), "x.pdf");
  EXPECT_EQ(cancelling.walks, 1);
}

}  // namespace
}  // namespace corvale::core
