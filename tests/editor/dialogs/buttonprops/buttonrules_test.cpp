/*
 * Tests the button-properties dialog rules: editing and stepping through a state's animation
 * frames, fitting pictures into the state preview box, capping stored image sizes, filling images
 * in by file naming convention, the checks run on OK, small parsing helpers, and the command
 * wizard's output, step order and browse paths. Frames are tagged by width, so the Order helper
 * can read a table's sequence back as plain numbers. FolderOf stands in for a folder and records
 * each name asked for, so tests can assert the lookup order. Only the browse test uses a real
 * scratch folder on disk.
 */
#include "editor/dialogs/buttonprops/buttonrules.h"

#include <gtest/gtest.h>

#include <map>

#include "core/foundation/cp1252.h"
#include "editor/dialogs/buttonprops/btnwizrules.h"
#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

using core::ImageState;

// Frames tagged by their width so that their order can be read back.
core::FrameTable Tagged(int count, ImageState state = ImageState::Up) {
  core::FrameTable frames;
  // Frame i gets width 10 + i, so its tag is width − 10. For example, Bitmap(100, 1) reads back as
  // tag 90.
  for (int i = 0; i < count; ++i) frames.Set(state, i, core::Bitmap(10 + i, 1));
  return frames;
}

std::vector<int> Order(const core::FrameTable& frames, ImageState state = ImageState::Up) {
  std::vector<int> order;
  // Reads up to one slot past kDialogFrameSlots, so an overfull state would show up as an extra
  // entry. The loop stops at the first empty slot.
  for (int i = 0; i < kDialogFrameSlots + 1 && frames.HasFrame(state, i); ++i) {
    order.push_back(frames.Get(state, i)->width - 10);
  }
  return order;
}

TEST(FrameQueue, InsertDeleteAndMoveKeepTheOrder) {
  core::FrameTable frames = Tagged(6);
  // A new image after frame 2 (tag 90) lands at 3 and becomes current.
  const int current = InsertFrameAfter(frames, ImageState::Up, 2, core::Bitmap(100, 1));
  EXPECT_EQ(current, 3);
  EXPECT_EQ(Order(frames), (std::vector<int>{0, 1, 2, 90, 3, 4, 5}));
  // The frame after the deleted one slides down into index 3, so the current index stays 3.
  EXPECT_EQ(DeleteFrame(frames, ImageState::Up, 3), 3);
  EXPECT_EQ(Order(frames), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  FrameStep back = MoveFrameBack(frames, ImageState::Up, 0);
  EXPECT_EQ(back.message, kImageAtBeginning);
  EXPECT_EQ(back.frame, 0);
  // Moving frame 4 back swaps it with frame 3, and the current index follows it to 3.
  back = MoveFrameBack(frames, ImageState::Up, 4);
  EXPECT_EQ(back.frame, 3);
  EXPECT_EQ(Order(frames), (std::vector<int>{0, 1, 2, 4, 3, 5}));
  FrameStep forward = MoveFrameForward(frames, ImageState::Up, 5);
  EXPECT_EQ(forward.message, kImageAtEnd);
  // Moving forward from 3 swaps the same pair again, which restores 0..5.
  forward = MoveFrameForward(frames, ImageState::Up, 3);
  EXPECT_EQ(forward.frame, 4);
  EXPECT_EQ(Order(frames), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Deleting the last frame steps back; the only frame 0 leaves the state empty at 0.
  EXPECT_EQ(DeleteFrame(frames, ImageState::Up, 5), 4);
  core::FrameTable one = Tagged(1);
  EXPECT_EQ(DeleteFrame(one, ImageState::Up, 0), 0);
  EXPECT_FALSE(one.HasFrame(ImageState::Up, 0));
  // An empty state takes a new image as frame 0.
  core::FrameTable empty;
  EXPECT_EQ(InsertFrameAfter(empty, ImageState::Down, 0, core::Bitmap(3, 3)), 0);
  EXPECT_TRUE(empty.HasFrame(ImageState::Down, 0));
}

TEST(FrameQueue, AFullStateDropsItsLastFrameAndStopsAtAHundred) {
  // Fills every slot, so the insertion below has to push something out of the table.
  core::FrameTable frames = Tagged(kDialogFrameSlots);
  InsertFrameAfter(frames, ImageState::Up, 0, core::Bitmap(500, 1));
  const std::vector<int> order = Order(frames);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kDialogFrameSlots));
  // The new frame (width 500, tag 490) sits right after frame 0. Every later frame shifts up by
  // one.
  EXPECT_EQ(order[1], 490);
  // The size check above and this tag show that the old last frame was dropped rather than stored
  // past the cap.
  EXPECT_EQ(order.back(), 99);  // frame 100 (tag 100) is gone, 99 moved up
  EXPECT_EQ(NextFrame(frames, ImageState::Up, 99).message, kOnly100Frames);
  EXPECT_EQ(NextFrame(frames, ImageState::Up, 98).frame, 99);
  // Stepping past the last existing frame beeps rather than moving; stepping before frame 0 does
  // the same.
  EXPECT_TRUE(NextFrame(Tagged(2), ImageState::Up, 1).beep);
  EXPECT_TRUE(PreviousFrame(0).beep);
  EXPECT_EQ(PreviousFrame(4).frame, 3);
  EXPECT_EQ(LastFrame(frames, ImageState::Up), 100);
  // An empty state reports 0 as its last frame.
  EXPECT_EQ(LastFrame(frames, ImageState::Down), 0);
}

TEST(StateBox, PicturesAreCentredAndFitted) {
  struct Case {
    int width, height;
    BoxPlacement expected;
  };
  const std::vector<Case> cases = {
      {100, 40, {66, 13, 100, 40}},  // smaller: unscaled, centred, truncated offsets
      {466, 67, {0, 17, 233, 33}},   // wider: fitted to the width
      {100, 134, {91, 0, 50, 67}},   // taller: fitted to the height
      {233, 67, {0, 0, 233, 67}},    // the box's own size
      {0, 10, {0, 0, 0, 0}},         // nothing to draw
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceInStateBox(c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

TEST(StoredImageSize, LargeSidesGoToEightHundredRoundedHalfEven) {
  // The longer side becomes 800 and the other side scales with it. 1000×3 gives 2.4 → 2, and
  // 1600×5 gives 2.5 → 2 (half to even). 1601×1 stays 1 even though 0.4997 would round to 0.
  const std::vector<std::pair<Size2, Size2>> cases = {
      {{1600, 400}, {800, 200}}, {{800, 800}, {800, 800}},  {{400, 1600}, {200, 800}},
      {{1601, 1}, {800, 1}},     {{1000, 625}, {800, 500}}, {{1000, 3}, {800, 2}},  // 2.4
      {{1600, 5}, {800, 2}},                                                        // 2.5 → 2
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(StoredImageSize(in.width, in.height), out) << in.width << "x" << in.height;
  }
}

TEST(AutoFill, NamesFollowTheConvention) {
  // The base is the text before the first dot minus its last character, and the extension runs
  // from the first dot. So "a.b.bmp" has an empty base and ".b.bmp" as its extension, and a name
  // without a dot keeps an empty extension.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"menu.bmp", "men", ".bmp"},
      {"a.b.bmp", "", ".b.bmp"},
      {"btn_u.png", "btn_", ".png"},
      {"noext", "noex", ""}};
  for (const auto& [name, base, ext] : cases) {
    const AutoFillName split = SplitAutoFillName(name);
    EXPECT_EQ(split.base, base) << name;
    EXPECT_EQ(split.ext, ext) << name;
  }
}

// A folder of names; each file's picture is tagged by its position in the list.
AutoFillReader FolderOf(const std::vector<std::string>& names, std::vector<std::string>* asked,
                        const std::string& unreadable = {}) {
  // Captures by value, so the lambda keeps its own copy of the names. It reports found only for
  // listed names. A listed name equal to unreadable returns an error instead of a picture; any
  // other found file gets width 10 + its list position.
  return [=](const std::string& name) {
    asked->push_back(name);
    AutoFillRead read;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] != name) continue;
      read.found = true;
      if (name == unreadable) {
        read.error = "cannot read " + name;
      } else {
        read.picture = core::Bitmap(10 + static_cast<int>(i), 1);
      }
    }
    return read;
  };
}

TEST(AutoFill, LoadsDefaultsAndFramesUntilTheFirstGap) {
  std::vector<std::string> asked;
  core::FrameTable frames;
  frames.Set(ImageState::Up, 5, core::Bitmap(99, 1));  // kept beyond what is found
  // Looks for base+u/a/d+ext as the default images, then base+state+N frames from N = 1. Each
  // state stops at its first missing frame.
  const AutoFillResult result = AutoFill(
      frames, "btn_u.png",
      FolderOf({"btn_u.png", "btn_a.png", "btn_u1.png", "btn_u2.png", "btn_u4.png"}, &asked));
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(result.report,
            "Loaded default up image: btn_u.png\r"
            "Loaded default active image: btn_a.png\r"
            "Default down image not found: btn_d.png\r"
            "\r--- Looking for image animation frames ---\r"
            "Loaded up animation frame 1: btn_u1.png\r"
            "Loaded up animation frame 2: btn_u2.png\r");
  // Frame 2 comes from btn_u2.png, position 3 in the folder, so its width is 13.
  EXPECT_EQ(frames.Get(ImageState::Up, 2)->width, 13);
  EXPECT_FALSE(frames.HasFrame(ImageState::Up, 3));
  // btn_u4.png exists but is never asked for, because btn_u3.png is missing. The asked list
  // confirms this.
  EXPECT_FALSE(frames.HasFrame(ImageState::Up, 4));  // after the gap
  // AutoFill leaves slots it did not fill untouched, so the earlier frame at 5 survives.
  EXPECT_EQ(frames.Get(ImageState::Up, 5)->width, 99);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"btn_u.png", "btn_a.png", "btn_d.png", "btn_u1.png",
                                      "btn_u2.png", "btn_u3.png", "btn_a1.png", "btn_d1.png"}));

  // The chosen file stands in for a missing default up image; no frames at all.
  asked.clear();
  core::FrameTable chosen;
  // "men" + "u" + ".bmp" rebuilds "menu.bmp", so the chosen file is found as its own default up
  // image.
  const AutoFillResult menu = AutoFill(chosen, "menu.bmp", FolderOf({"menu.bmp"}, &asked));
  EXPECT_EQ(asked.front(), "menu.bmp");  // men + u + .bmp
  EXPECT_EQ(menu.report.rfind("Loaded default up image: menu.bmp\r", 0), 0u);
  EXPECT_NE(menu.report.find("(none found)"), std::string::npos);
  asked.clear();
  core::FrameTable selected;
  const AutoFillResult other = AutoFill(selected, "logo.gif", FolderOf({"logo.gif"}, &asked));
  // "logo.gif" splits into "log" and ".gif", so the default up name is "logu.gif". That file is
  // missing, so the chosen file is loaded into up frame 0 instead.
  EXPECT_EQ(other.report.rfind("Default up image not found: logu.gif\r"
                               "Loaded -selected- up image: logo.gif\r",
                               0),
            0u);
  EXPECT_TRUE(selected.HasFrame(ImageState::Up, 0));
}

TEST(AutoFill, AnUnreadableFileStopsAndKeepsWhatWasLoaded) {
  std::vector<std::string> asked;
  core::FrameTable frames;
  const AutoFillResult result =
      AutoFill(frames, "x_u.bmp", FolderOf({"x_u.bmp", "x_a.bmp", "x_d.bmp"}, &asked, "x_a.bmp"));
  EXPECT_EQ(result.error, "cannot read x_a.bmp");
  EXPECT_TRUE(frames.HasFrame(ImageState::Up, 0));
  EXPECT_FALSE(frames.HasFrame(ImageState::Active, 0));
  // The error stops the run: x_d.bmp is never asked for, and the up image loaded before the error
  // stays.
  EXPECT_EQ(asked.back(), "x_a.bmp");
}

TEST(OkChecks, CdCorrectionShortcutsAndAnimation) {
  // A leading %CD% is stripped. %CD% elsewhere gives an empty string. The last two commands give
  // no value at all.
  const std::vector<std::pair<std::string, std::optional<std::string>>> commands = {
      {"%CD%\\setup.exe", "\\setup.exe"},
      {"run %CD%\\setup.exe", ""},
      {"%NOPROC%%CD%:\\setup.exe", std::nullopt},
      {"\\setup.exe", std::nullopt},
  };
  for (const auto& [command, corrected] : commands) {
    EXPECT_EQ(CorrectCdCommand(command), corrected) << command;
  }
  core::TZVMenu menu = testing::menus::MakeButtonMenu(3);
  menu.Object(1).shortcutKey = "A";
  menu.Object(2).shortcutKey = "none";
  EXPECT_TRUE(ShortcutInUse(menu, 3, "A"));
  // The object at index 1 owns "A", so it does not count as a clash with itself.
  EXPECT_FALSE(ShortcutInUse(menu, 1, "A"));  // its own
  // "none" never counts as in use, even though object 2 carries it.
  EXPECT_FALSE(ShortcutInUse(menu, 3, "none"));
  EXPECT_FALSE(ShortcutInUse(menu, 1, "B"));
  core::FrameTable frames;
  frames.Set(ImageState::Up, 0, core::Bitmap(1, 1));
  EXPECT_FALSE(HasAnimationFrames(frames));
  // A frame in slot 1 of any state, here Accessory, counts as animation; slot 0 alone does not.
  frames.Set(ImageState::Accessory, 1, core::Bitmap(1, 1));
  EXPECT_TRUE(HasAnimationFrames(frames));
}

TEST(SmallRules, ContrastPositionsShortcutsAndFileNames) {
  EXPECT_TRUE(NeedsDarkBackground(255, 255, 255));
  EXPECT_TRUE(NeedsDarkBackground(0, 255, 0));   // green alone is light
  EXPECT_FALSE(NeedsDarkBackground(255, 0, 0));  // 0.21
  EXPECT_FALSE(NeedsDarkBackground(0, 0, 255));
  // 127/255 ≈ 0.498 falls just under the threshold, while 128/255 ≈ 0.502 clears it.
  EXPECT_FALSE(NeedsDarkBackground(127, 127, 127));  // 0.498
  EXPECT_TRUE(NeedsDarkBackground(128, 128, 128));
  // Only a whole-string signed integer that fits in an int is accepted. Spaces, fractions,
  // trailing characters, empty text and overflow all give no value.
  const std::vector<std::pair<std::string, std::optional<int>>> values = {
      {"12", 12},
      {"-3", -3},
      {"+4", 4},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
      {" 1", std::nullopt},
      {"99999999999", std::nullopt}};
  for (const auto& [text, value] : values) EXPECT_EQ(PositionValue(text), value) << text;
  const std::vector<std::string> entries = ShortcutEntries();
  // 37 entries = "none" + 10 digits + 26 letters. Digits fill 1–10, so "9" sits at 10 and "Z" at
  // 36.
  ASSERT_EQ(entries.size(), 37u);
  EXPECT_EQ(entries[0], "none");
  EXPECT_EQ(entries[10], "9");
  EXPECT_EQ(entries[36], "Z");
  // The file name is taken after the last backslash or forward slash.
  EXPECT_EQ(CommandFileName("\\docs\\guide.pdf"), "guide.pdf");
  EXPECT_EQ(CommandFileName("docs/notes.txt"), "notes.txt");
  EXPECT_EQ(ImageNotFoundMessage("a.png"), "The image \"a.png\" could not be found.");
}

WizardTarget In(std::string target, std::string address = {}, std::string subject = {},
                std::string message = {}) {
  // Fields are positional: target, address, subject, message.
  return {std::move(target), std::move(address), std::move(subject), std::move(message)};
}

TEST(WizardCommands, EachActionProducesThePlayersForm) {
  struct Case {
    WizardAction action;
    WizardTarget input;
    std::string expected;  // Windows-1252 bytes as stored
  };
  const std::vector<Case> cases = {
      {WizardAction::OpenDocument, In("\\docs\\guide.pdf"), "\\docs\\guide.pdf"},
      {WizardAction::StartApplication, In("D:\\setup.exe"), "D:\\setup.exe"},
      {WizardAction::OpenFolder, In("\\extras"), "\\extras\\"},
      {WizardAction::OpenFolder, In("\\data\\"), "\\data\\"},
      {WizardAction::InternetSite, In("", "https://corvale.org/"), "https://corvale.org/"},
      {WizardAction::SubMenu, In("Sub.MNU"), "Sub.MNU"},
      {WizardAction::SubMenu, In("Sub"), "Sub.mnu"},
      {WizardAction::ShowMessage, In("", "", "", "Hello\r\nWorld"), "$Hello\xB6World"},
      {WizardAction::NoActionSound, In("x"), "*"},
      {WizardAction::NoAction, In("x"), ""},
      {WizardAction::SendEmail, In("", "a@b.org", "Order"), "mailto:a@b.org?Subject=Order"},
      {WizardAction::SendEmail, In("", "a@b.org", ""), "mailto:a@b.org"},
      {WizardAction::ExitButton, In("x"), ""},
  };
  for (const Case& c : cases) {
    // The wizard's output must be representable in Windows-1252. Conversion failure would fail the
    // ASSERT before the byte comparison.
    const auto stored = core::Utf8ToCp1252(WizardCommand(c.action, c.input));
    ASSERT_TRUE(stored.has_value()) << static_cast<int>(c.action);
    EXPECT_EQ(*stored, c.expected) << static_cast<int>(c.action);
  }
}

TEST(WizardSteps, SubMenusSkipTheMenuActionAndNoActionsTheTarget) {
  using A = WizardAction;
  const std::vector<std::tuple<A, std::vector<int>>> forward = {
      {A::OpenDocument, {0, 1, 2, 3}}, {A::SubMenu, {0, 2, 3}},
      {A::NoActionSound, {0, 1, 3}},   {A::NoAction, {0, 1, 3}},
      {A::ShowMessage, {0, 1, 2, 3}},
  };
  for (const auto& [action, path] : forward) {
    // Checks each consecutive pair of a path. For example, SubMenu goes 0 → 2, and NoAction goes 1
    // → 3.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      EXPECT_EQ(WizardForward(action, path[i]), path[i + 1]) << static_cast<int>(action);
    }
  }
  // Back mirrors the skips: SubMenu returns from 2 straight to 0, and step 0 stays at 0.
  EXPECT_EQ(WizardBack(A::SubMenu, 2), 0);
  EXPECT_EQ(WizardBack(A::OpenDocument, 2), 1);
  EXPECT_EQ(WizardBack(A::OpenDocument, 0), 0);
}

TEST(WizardBrowse, ChoicesBecomePathsOnTheDisc) {
  testing::ScratchFolder disc;
  std::filesystem::create_directories(disc.path() / "docs");
  std::filesystem::create_directories(disc.path() / "extras");
  const std::string menuFolder = disc.Folder();
  const std::string docs = (disc.path() / "docs" / "guide.pdf").string();
  // Inside the menu's folder the result is relative to that folder, with a leading backslash.
  EXPECT_EQ(DiscPathForChoice(docs, menuFolder, false), "\\docs\\guide.pdf");
  EXPECT_EQ(DiscPathForChoice((disc.path() / "extras").string(), menuFolder, true), "\\extras\\");
  // The menu's own folder maps to a single backslash.
  EXPECT_EQ(DiscPathForChoice(disc.path().string(), menuFolder, true), "\\");
  // Outside the menu's folder (or before its first save): the path from the volume's root.
  const std::string volume = VolumeRootOf(docs);
  // Builds the expected path the same way on any platform, turning separators into backslashes.
  const std::filesystem::path fromRoot = std::filesystem::path(docs).lexically_relative(volume);
  std::string expected = "\\" + fromRoot.string();
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(DiscPathForChoice(docs, "", false), expected);
  EXPECT_EQ(DiscPathForChoice(docs, (disc.path() / "extras").string(), false), expected);
  // A root choice with no menu folder still gives a single backslash.
  EXPECT_EQ(DiscPathForChoice("/", "", true), "\\");
}

}  // namespace
}  // namespace corvale::editor
