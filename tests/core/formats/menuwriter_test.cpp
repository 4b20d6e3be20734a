/*
 * Tests for WriteMenuFile: the bytes at the head of a menu file, the order of its image records in
 * normal saves and snapshots, the region string kept on the menu, refusals, the editor hooks a
 * save drives, and saves that are declined or cannot be put in place. Most tests build a menu from
 * fixtures, write it through SaveMenuBytes or WriteMenuFile into a scratch folder, and parse the
 * bytes back with fixture readers. Prompters record each message shown, so the tests check its
 * kind, caption and text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

namespace corvale::core {
namespace {

using testing::ScriptedPrompter;
namespace fx = testing::menus;

// Returns at most the first 11 bytes; std::min keeps the end iterator inside the vector when the
// output is shorter.
std::vector<std::uint8_t> Head(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 11)};
}

// The head is checked byte for byte, and the record count from CountImageRecords must match both
// the head and what the fixture parser finds.
TEST(WriteMenuFile, EightButtonMenuHasTheHeadOfItsFramesAndVersion) {
  const TZVMenu menu = fx::MakeButtonMenu(8);
  EXPECT_EQ(CountImageRecords(menu), 25);
  const auto bytes = fx::SaveMenuBytes(menu);
  ASSERT_FALSE(bytes.empty());
  // The last two bytes hold the 25 counted above, low byte first.
  EXPECT_EQ(Head(bytes), (std::vector<std::uint8_t>{'M', 'E', 'N', 'U', 1, 8, 0, 0, 8, 25, 0}));
  EXPECT_EQ(fx::ImageRecords(bytes, false, false).size(), 25u);
}

// A snapshot told to skip images writes 0xFF 0xFF where the eight-button menu otherwise writes 25
// and 0.
TEST(WriteMenuFile, SkippingImagesInASnapshotWritesNoImageRecords) {
  const TZVMenu menu = fx::MakeButtonMenu(8);
  const auto bytes = fx::SaveMenuBytes(menu, fx::SnapshotOptions(true));
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(Head(bytes),
            (std::vector<std::uint8_t>{'M', 'E', 'N', 'U', 1, 8, 0, 0, 8, 0xFF, 0xFF}));
  // The end byte follows the last object record directly.
  EXPECT_EQ(fx::ImageRecordsStart(bytes, true), static_cast<std::int64_t>(bytes.size()) - 1);
}

// Objects 0 to 100 in order; graphical buttons (and the background) every state's frames up to
// the first missing one; a placed image its placeholder and its picture; other kinds nothing.
TEST(WriteMenuFile, ImageRecordsFollowObjectStateAndFrameOrder) {
  // Expected entries are (object, state, frame). Object 0 is the background. Object 1 writes Up
  // frames 0 to 2, then frame 0 of states 1 and 2 and frames 0 and 1 of state 3. Object 4, a
  // placed image, writes two records. That gives ten records.
  TZVMenu menu = fx::MakeEveryKindMenu();
  // Frame 3 is empty, so this frame is never written; object 1's Up frames stop at 2 in the
  // expected list.
  menu.Object(1).frames.Set(ImageState::Up, 4, fx::GradientPicture(5, 5, 1));  // after a gap
  // Object 2 appears nowhere in the expected list, so this frame is not written.
  menu.Object(2).frames.Set(ImageState::Up, 0, fx::GradientPicture(5, 5, 2));  // windows button
  const std::vector<std::tuple<int, int, int>> expected = {
      {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 1, 0},
      {1, 2, 0}, {1, 3, 0}, {1, 3, 1}, {4, 0, 0}, {4, 0, 1}};
  // CountImageRecords must agree with what the writer emits, because the head stores that count.
  EXPECT_EQ(CountImageRecords(menu), static_cast<int>(expected.size()));
  // Both a normal save and a snapshot must emit the same order.
  for (bool snapshot : {false, true}) {
    const auto bytes =
        fx::SaveMenuBytes(menu, snapshot ? fx::SnapshotOptions() : MenuWriteOptions{});
    const auto records = fx::ImageRecords(bytes, snapshot, snapshot);
    std::vector<std::tuple<int, int, int>> order;
    for (const auto& r : records) order.emplace_back(r.object, r.state, r.frame);
    EXPECT_EQ(order, expected) << "snapshot " << snapshot;
    // Stops the test before records[8] and records[9] are indexed if the count is wrong.
    ASSERT_EQ(records.size(), expected.size());
    // Menu files carry a placeholder; snapshots the unscaled source the editor holds there.
    EXPECT_EQ(records[8].picture, snapshot ? *menu.Object(4).frames.Get(ImageState::Up, 0)
                                           : Bitmap(10, 10, PixelValue(128, 128, 128)));
    EXPECT_EQ(records[9].picture, *menu.Object(4).frames.Get(ImageState::Up, 1));
    EXPECT_EQ(records[0].picture, *menu.Background());
  }
}

// Index 0 gives the region string "NULL"; index 10 gives a built string.
TEST(WriteMenuFile, StoresTheRegionStringItBuiltAndNullInSnapshots) {
  for (int index : {0, 10}) {
    TZVMenu menu = fx::MakeMenu(index);
    fx::ScratchFolder folder;
    SilentPrompter prompter;
    MenuStream stream(prompter, "Test");
    ASSERT_TRUE(WriteMenuFile(stream, menu, {}, folder.Folder(), "a.mnu"));
    // A normal save stores the region string it built back on the menu.
    EXPECT_EQ(menu.regionString, BuildRegionString(*menu.Background(), index));
    EXPECT_EQ(menu.regionString == "NULL", index == 0);
    TZVMenu read;
    MenuReadReport report;
    ASSERT_TRUE(fx::LoadMenuBytes(fx::FileBytes(folder.path() / "a.mnu"), read, {}, report));
    EXPECT_EQ(read.regionString, menu.regionString);

    // A snapshot leaves the menu's string alone and writes a lowercase "null" that reads back as
    // such.
    menu.regionString = "kept";
    ASSERT_TRUE(WriteMenuFile(stream, menu, fx::SnapshotOptions(), folder.Folder(), "s.und"));
    EXPECT_EQ(menu.regionString, "kept");
    ASSERT_TRUE(fx::LoadMenuBytes(fx::FileBytes(folder.path() / "s.und"), read, {.snapshot = true},
                                  report));
    EXPECT_EQ(read.regionString, "null");
  }
}

// Each case spoils a valid menu in one way, chooses normal or snapshot writing, and names a
// fragment that the error text must contain.
struct RefusalCase {
  const char* name;
  void (*spoil)(TZVMenu&);
  bool snapshot;
  const char* reason;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class WriteMenuFileRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each refusal shows exactly one Error that names the file and the reason, and leaves the scratch
// folder empty.
TEST_P(WriteMenuFileRefusal, SaysWhyAndWritesNothing) {
  const RefusalCase& c = GetParam();
  TZVMenu menu = fx::MakeMenu();
  c.spoil(menu);
  fx::ScratchFolder folder;
  ScriptedPrompter prompter;
  MenuStream stream(prompter, "Caption");
  MenuWriteOptions options;
  options.snapshot = c.snapshot;
  EXPECT_FALSE(WriteMenuFile(stream, menu, options, folder.Folder(), "x.mnu"));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Error);
  EXPECT_NE(prompter.shown[0].text.find("x.mnu"), std::string::npos);
  EXPECT_NE(prompter.shown[0].text.find(c.reason), std::string::npos) << prompter.shown[0].text;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteMenuFileRefusal,
    ::testing::Values(RefusalCase{"NoBackground", [](TZVMenu& m) { m.objects[0].frames.Clear(); },
                                  false, "no background"},
                      RefusalCase{"TooManyObjects",
                                  [](TZVMenu& m) {
                                    // The vector gets one slot past objectCount, so objects 0 to
                                    // objectCount all exist; the count is one above the editor
                                    // limit.
                                    m.objects.resize(kMaxEditorObjects + 2);
                                    m.objectCount = kMaxEditorObjects + 1;
                                  },
                                  true, "more than 200 objects"},
                      RefusalCase{"TooManyFrames",
                                  [](TZVMenu& m) {
                                    // 82 buttons of 4 x 101 frames: 33128 records, beyond 16 bits.
                                    m.SetObjectCount(82);
                                    // For each of 82 buttons, every state receives every frame
                                    // from 0 to kMaxFileFrame.
                                    for (int n = 1; n <= 82; ++n) {
                                      for (int s = 0; s < 4; ++s) {
                                        for (int f = 0; f <= kMaxFileFrame; ++f) {
                                          m.Object(n).frames.Set(static_cast<ImageState>(s), f,
                                                                 Bitmap(1, 1));
                                        }
                                      }
                                    }
                                  },
                                  true, "more than 32767 pictures"},
                      RefusalCase{"PicturesBeyondTheFirst100Objects",
                                  [](TZVMenu& m) {
                                    // Only objects up to kMaxImageObject may carry pictures; the
                                    // next object gets a graphical button with frames.
                                    m.SetObjectCount(kMaxImageObject + 1);
                                    m.Object(kMaxImageObject + 1) =
                                        fx::MakeObject(ObjectKind::GraphicalButton, 101);
                                  },
                                  false, "object 101 has pictures"},
                      RefusalCase{"BackgroundTooWideForTheShape",
                                  [](TZVMenu& m) {
                                    // A background 10000 pixels wide passes the 9999 limit by one.
                                    m.objects[0].frames.Set(ImageState::Up, 0, Bitmap(10000, 1));
                                  },
                                  false, "larger than 9999"}),
    ::testing::PrintToStringParamName());

// The same 10000-pixel background is accepted when the menu uses index 0, the index whose region
// string is "NULL".
TEST(WriteMenuFile, HugeBackgroundWithoutSeeThroughColourIsSaved) {
  TZVMenu menu = fx::MakeMenu(0);
  menu.objects[0].frames.Set(ImageState::Up, 0, Bitmap(10000, 1));
  EXPECT_FALSE(fx::SaveMenuBytes(menu).empty());
}

// A normal save calls the hooks in a fixed order. It shows the window, sets busy, sets the tab
// caption to the file name and menu title, clears busy, shows "Saved!" for 200 ms, then marks the
// menu saved.
TEST(WriteMenuFile, NormalSaveDrivesTheEditorAndRemindsOfAnExitButton) {
  for (bool withExit : {false, true}) {
    TZVMenu menu = fx::MakeButtonMenu(2);
    // Replacing object 2 with an exit button silences the reminder.
    if (withExit) menu.Object(2) = fx::MakeExitButton(2);
    fx::ScratchFolder folder;
    ScriptedPrompter prompter;
    MenuStream stream(prompter, "Caption");
    std::vector<std::string> calls;
    MenuWriterHooks hooks;
    hooks.showSavingWindow = [&] { calls.push_back("show"); };
    hooks.setSavingText = [&](std::string_view text, int ms) {
      calls.push_back(std::string(text) + " " + std::to_string(ms));
    };
    hooks.setBusyCursor = [&](bool busy) { calls.push_back(busy ? "busy" : "idle"); };
    hooks.setTabCaption = [&](std::string_view caption) { calls.push_back(std::string(caption)); };
    hooks.markSaved = [&] { calls.push_back("saved"); };
    ASSERT_TRUE(WriteMenuFile(stream, menu, {}, folder.Folder(), "m.mnu", hooks));
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "busy", "m.mnu (Test Menu)", "idle",
                                               "Saved! 200", "saved"}));
    if (withExit) {
      EXPECT_TRUE(prompter.shown.empty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u);
      // The reminder breaks lines with carriage returns and uses the caption the stream was made
      // with.
      EXPECT_EQ(prompter.shown[0].text,
                "An exit button was not found on this menu.\r\rRemember to add a button with no "
                "command and \"Exit the\rmenu system when this button is clicked.\" set to "
                "allow\ryour users to close the menu without executing a command.\r");
      EXPECT_EQ(prompter.shown[0].kind, MessageKind::Information);
      EXPECT_EQ(prompter.shown[0].caption, "Caption");
    }
    // The same menu is written again as a snapshot: only the busy cursor hooks run, and no
    // reminder is shown.
    calls.clear();
    prompter.shown.clear();
    ASSERT_TRUE(
        WriteMenuFile(stream, menu, fx::SnapshotOptions(), folder.Folder(), "u.und", hooks));
    EXPECT_EQ(calls, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_TRUE(prompter.shown.empty());
  }
}

// The file exists and askOverwrite is set, so the prompter's scripted No cancels the save.
TEST(WriteMenuFile, DeclinedOverwriteCancelsAndKeepsTheOldFile) {
  fx::ScratchFolder folder;
  fx::PutFileBytes(folder.path() / "m.mnu", {1, 2, 3});
  ScriptedPrompter prompter({MessageAnswer::No});
  MenuStream stream(prompter, "Caption");
  std::vector<std::string> texts;
  MenuWriterHooks hooks;
  hooks.setSavingText = [&](std::string_view text, int ms) {
    texts.push_back(std::string(text) + " " + std::to_string(ms));
  };
  TZVMenu menu = fx::MakeMenu();
  MenuWriteOptions options;
  options.askOverwrite = true;
  EXPECT_FALSE(WriteMenuFile(stream, menu, options, folder.Folder(), "m.mnu", hooks));
  // The cancellation shows for 600 ms, and no other text is set.
  EXPECT_EQ(texts, (std::vector<std::string>{"Save cancelled... 600"}));
  // The overwrite question is the only message shown.
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{kOverwriteQuestion}));
  EXPECT_EQ(fx::FileBytes(folder.path() / "m.mnu"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// The final rename cannot replace a non-empty folder, so the save fails after writing.
TEST(WriteMenuFile, AFileThatCannotBePutInPlaceIsReported) {
  fx::ScratchFolder folder;
  // A folder with something in it stands where the menu should go: the rename must fail.
  std::filesystem::create_directory(folder.path() / "m.mnu");
  fx::PutFileBytes(folder.path() / "m.mnu" / "inside", {7});
  ScriptedPrompter prompter;
  MenuStream stream(prompter, "Caption");
  TZVMenu menu = fx::MakeMenu();
  bool marked = false;
  MenuWriterHooks hooks;
  hooks.markSaved = [&] { marked = true; };
  // markSaved must not run when the file was not put in place.
  EXPECT_FALSE(WriteMenuFile(stream, menu, {}, folder.Folder(), "m.mnu", hooks));
  EXPECT_FALSE(marked);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Error);
  // The error names the full target path and includes the stream's own error text.
  EXPECT_NE(prompter.shown[0].text.find(folder.Folder() + "m.mnu"), std::string::npos);
  EXPECT_FALSE(stream.LastError().empty());
  EXPECT_NE(prompter.shown[0].text.find(stream.LastError()), std::string::npos);
  // Nothing but the folder that was there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace corvale::core
