/*
 * Drives ReadMenuFile on files in a scratch folder and checks the messages it shows through a
 * scripted prompter and the hooks it calls on the document, in order. Recorder turns each hook
 * call into a string. The fixture shares one prompter, stream, document and report within a test,
 * and Read writes the bytes to m.mnu before reading. A successful read opens the document and
 * captions its tab, while a snapshot only redraws placed shapes. A failed read shows messages and
 * may close the document.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

// The editor's reading of a menu file: its messages and what it asks of the document.
namespace corvale::core {
namespace {

using testing::ScriptedPrompter;
namespace fx = testing::menus;

struct Recorder {
  std::vector<std::string> calls;
  MenuReaderHooks Hooks() {
    MenuReaderHooks hooks;
    hooks.openDocument = [this](std::string_view folder, std::string_view file) {
      // Only the folder's last character is kept, so the expected string does not depend on the
      // scratch path; the folder must not be empty.
      calls.push_back("open " + std::string(folder.substr(folder.size() - 1)) + std::string(file));
    };
    hooks.setTabCaption = [this](std::string_view caption) {
      calls.push_back("caption " + std::string(caption));
    };
    hooks.closeDocument = [this] { calls.push_back("close"); };
    hooks.renderShape = [this](TZVButton& shape) {
      calls.push_back("shape " + std::to_string(shape.shapeParams.shapeType));
    };
    hooks.renderConverted = [this](TZVMenu&) { calls.push_back("converted"); };
    return hooks;
  }
};

class ReadMenuFileTest : public ::testing::Test {
 protected:
  bool Read(const std::vector<std::uint8_t>& bytes, bool snapshot = false) {
    fx::PutFileBytes(folder.path() / "m.mnu", bytes);
    // Hooks are built afresh for each call, but they all push into the same recorder.calls.
    return ReadMenuFile(stream, menu, "m.mnu", folder.Folder(), snapshot, recorder.Hooks(),
                        &report);
  }

  fx::ScratchFolder folder;
  ScriptedPrompter prompter;
  MenuStream stream{prompter, "Caption"};
  TZVMenu menu;
  MenuReadReport report;
  Recorder recorder;
};

TEST_F(ReadMenuFileTest, OpensTheDocumentAndCaptionsItsTab) {
  const TZVMenu saved = fx::MakeEveryKindMenu();
  ASSERT_TRUE(Read(fx::SaveMenuBytes(saved)));
  EXPECT_TRUE(prompter.shown.empty());
  // The tab caption is the file name followed by the menu's title in brackets.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"open /m.mnu", "caption m.mnu (Test Menu)"}));
  EXPECT_EQ(menu.objectCount, 7);
  // The stream is closed again after a successful read.
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_FALSE(stream.LoadError());
}

TEST_F(ReadMenuFileTest, SnapshotRedrawsPlacedShapesAndTouchesNoTab) {
  // The document already holds the shape's values; the snapshot carries none.
  menu = fx::MakeEveryKindMenu();
  TZVMenu withoutValues = menu;
  withoutValues.Object(6).shapeParams = ShapeParams{};
  ASSERT_TRUE(Read(fx::SaveMenuBytes(withoutValues, fx::SnapshotOptions()), true));
  // A snapshot read calls only renderShape, once, for the placed shape of type 3; it opens no
  // document and sets no caption.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"shape 3"}));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ReadMenuFileTest, OldVersionsAskForTheirPicturesToBeRendered) {
  ASSERT_TRUE(Read(fx::OldMenuBytes(7)));
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"open /m.mnu", "caption m.mnu (Old Menu)", "converted"}));
}

TEST_F(ReadMenuFileTest, MissingFileIsNotFound) {
  EXPECT_FALSE(ReadMenuFile(stream, menu, "absent.mnu", folder.Folder(), false, recorder.Hooks()));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Menu not found.");
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Information);
  // A missing file ends the read before any hook runs.
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ReadMenuFileTest, FileThatIsNoMenuCannotBeRead) {
  // Byte 4 here is 3, which the header check refuses, so the not-a-menu notice is followed by an
  // error.
  EXPECT_FALSE(Read({'P', 'K', 3, 4, 20, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{kNotAMenuMessage, "Menu file could not be read."}));
  EXPECT_EQ(prompter.shown[1].kind, MessageKind::Error);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_FALSE(stream.IsOpen());
}

TEST_F(ReadMenuFileTest, DamagedImageRecordStopsTheImagesWithTwoWarnings) {
  const TZVMenu saved = fx::MakeButtonMenu(2);
  auto bytes = fx::SaveMenuBytes(saved);
  const auto records = fx::ImageRecords(bytes, false, false);
  ASSERT_EQ(records.size(), 7u);
  // Record 4 is object 2's first image: the background and object 1's three records come before
  // it, so four of seven load.
  bytes[static_cast<std::size_t>(records[4].position)] = 6;  // a picture field's tag
  ASSERT_TRUE(Read(bytes));
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"Only 4 of 7 images loaded.",
                                                        "Error loading binary menu data."}));
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompter.shown[1].kind, MessageKind::Warning);
  // The second warning has an empty caption, unlike the stream's caption.
  EXPECT_EQ(prompter.shown[1].caption, "");
  EXPECT_TRUE(menu.Object(1).frames.HasFrame(ImageState::Down, 0));
  EXPECT_FALSE(menu.Object(2).frames.HasFrame(ImageState::Up, 0));
  EXPECT_EQ(report.imagesRead, 4);
}

TEST_F(ReadMenuFileTest, DamageThatLosesTheBackgroundClosesTheDocument) {
  auto bytes = fx::SaveMenuBytes(fx::MakeButtonMenu(1));
  const auto records = fx::ImageRecords(bytes, false, false);
  ASSERT_FALSE(records.empty());
  // Damaging the first record loses the background, so nothing loads and the read fails.
  bytes[static_cast<std::size_t>(records[0].position)] = 0;
  EXPECT_FALSE(Read(bytes));
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{
                                  "Only 0 of 4 images loaded.", "Error loading binary menu data.",
                                  "No background image could be found, menu could not be "
                                  "loaded."}));
  // Closing the document is the last hook called.
  EXPECT_EQ(recorder.calls.back(), "close");
  EXPECT_FALSE(stream.IsOpen());
}

TEST_F(ReadMenuFileTest, ABusyStreamTurnsASecondLoadAway) {
  const auto bytes = fx::SaveMenuBytes(fx::MakeMenu());
  fx::PutFileBytes(folder.path() / "m.mnu", bytes);
  // Leaving the stream open on memory makes it busy.
  stream.OpenMemory(bytes);
  EXPECT_FALSE(ReadMenuFile(stream, menu, "m.mnu", folder.Folder(), false));
  EXPECT_TRUE(prompter.shown.empty());
  // The busy stream is left untouched: no message is shown and its position is still 0.
  EXPECT_EQ(stream.Position(), 0);
}

}  // namespace
}  // namespace corvale::core
