// A menu file changed behind the open editor: Save asks before replacing it, and coming back to
// the front offers to reload an unchanged menu.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "editor/document/menufiles.h"
#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

using core::MessageAnswer;
namespace fs = std::filesystem;

class OutsideChangesTest : public WorkspaceTest {
 protected:
  // Another editor's save: the same menu with `buttons` buttons and a new title.
  void SaveBehind(const std::string& name, int buttons, const std::string& title) {
    core::TZVMenu menu = menus::MakeButtonMenu(buttons);
    menu.title = title;
    core::SilentPrompter silent;
    core::MenuStream other(silent, "Other editor");
    ASSERT_TRUE(core::WriteMenuFile(other, menu, {}, work.Folder(), name));
  }
  // The editor's window goes to the back behind another window and comes to the front again.
  void BringBack() {
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::processEvents();
  }
  bool HasControl(const char* name) const {
    return window->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr;
  }
  std::size_t ReloadQuestions() const {
    std::size_t count = 0;
    for (const auto& shown : prompter.shown) {
      if (shown.text == editor::ReloadChangedQuestion(work.Folder() + "m.mnu")) ++count;
    }
    return count;
  }
};

// No keeps the menu as shown and is not asked again for the same file; Yes shows the file's
// menu in the same page, with a history that starts afresh.
TEST_F(OutsideChangesTest, FrontAgainOffersToReloadAnUnchangedMenu) {
  WriteMenu(work.path(), "m.mnu", 2);
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("m.mnu", work.Folder()));
  window->show();
  BringBack();
  EXPECT_EQ(ReloadQuestions(), 0u);

  SaveBehind("m.mnu", 5, "Elsewhere");
  prompter.Answer(MessageAnswer::No);
  BringBack();
  EXPECT_EQ(ReloadQuestions(), 1u);
  EXPECT_EQ(window->documents().Slot(1)->menu.objectCount, 2);
  BringBack();
  EXPECT_EQ(ReloadQuestions(), 1u);

  SaveBehind("m.mnu", 5, "Elsewhere again");
  prompter.Answer(MessageAnswer::Yes);
  BringBack();
  EXPECT_EQ(ReloadQuestions(), 2u);
  EXPECT_EQ(window->pages()->count(), 1);
  const editor::DocumentSlot& slot = *window->documents().Slot(1);
  EXPECT_EQ(slot.menu.objectCount, 5);
  EXPECT_EQ(slot.menu.title, "Elsewhere again");
  EXPECT_FALSE(slot.modified);
  EXPECT_EQ(slot.undoCount, 0);
  EXPECT_EQ(window->pages()->tabText(0), "m.mnu (Elsewhere again)");
  EXPECT_TRUE(HasControl("ImgBtn001005"));
}

// A menu with changes of its own is not offered for reloading; its Save asks before replacing
// the other editor's work. No offers Save As (cancelled here: the menu stays unsaved), Yes
// replaces the file.
TEST_F(OutsideChangesTest, SaveOverAChangedFileAsksFirst) {
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    WriteMenu(work.path(), "m.mnu", 2);
    StartWindow();
    ASSERT_TRUE(window->OpenMenuFile("m.mnu", work.Folder()));
    window->show();
    editor::DocumentSlot& slot = *window->documents().Slot(1);
    slot.menu.title = "Mine";
    slot.modified = true;
    SaveBehind("m.mnu", 5, "Theirs");
    const std::vector<std::uint8_t> theirs = FileBytes(work.path() / "m.mnu");
    prompter.shown.clear();
    BringBack();
    EXPECT_EQ(ReloadQuestions(), 0u);

    prompter.Answer(answer);
    files.saveAsked.clear();
    Trigger("mnuSave");
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, editor::kChangedOnDiskQuestion);
    const bool replaced = answer == MessageAnswer::Yes;
    EXPECT_EQ(slot.modified, !replaced);
    EXPECT_EQ(FileBytes(work.path() / "m.mnu") == theirs, !replaced);
    EXPECT_EQ(files.saveAsked.empty(), replaced);
    TearDown();
  }
}

}  // namespace
}  // namespace corvale::testing
