#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "editor/dialogs/tfrmexewizcls.h"
#include "editor/dialogs/tfrmstartcls.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

// Runs press, which opens a file or folder picker, and returns the options of the file dialog
// that showed (it is then cancelled); nothing when none showed.
std::optional<QFileDialog::Options> PickerOptions(const std::function<void()>& press) {
  std::optional<QFileDialog::Options> seen;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (dialog != nullptr && dialog->isVisible()) {
        seen = dialog->options();
        dialog->reject();
        return;
      }
    }
    // A picker that never showed as a window must not hold the test.
    if (clock.elapsed() > 10000) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    }
  });
  poll.start(20);
  press();
  poll.stop();
  return seen;
}

// Every picker of the start dialog and the build wizard is Qt's own dialog, as the main
// window's are.
TEST(FileDialogsTest, StartDialogAndWizardPickersAreQtsOwnDialogs) {
  testing::ScratchFolder folder;
  core::TZVMenu menu = testing::menus::MakeButtonMenu(1);
  testing::menus::ShrinkPictures(menu);
  testing::PutFileBytes(folder.path() / "main.mnu", testing::menus::SaveMenuBytes(menu));
  testing::ScriptedPrompter prompter;

  TfrmStartCls start(folder.Folder(), false, nullptr);
  TfrmEXEWizCls wizard(folder.Folder(), "main.mnu", "", prompter);
  const struct {
    const char* picker;
    std::function<void()> press;
  } cases[] = {
      {"start dialog: Browse...",
       [&] { start.findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click(); }},
      {"wizard: &Browse", [&] { wizard.BrowseButton()->click(); }},
      {"wizard: folder of a bare name",
       [&] {
         wizard.TargetEdit()->setText(QStringLiteral("Start"));
         wizard.NextButton()->click();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picker);
    const std::optional<QFileDialog::Options> options = PickerOptions(c.press);
    ASSERT_TRUE(options.has_value());
    EXPECT_TRUE(options->testFlag(QFileDialog::DontUseNativeDialog));
  }
  EXPECT_EQ(start.Result().Outcome(), StartOutcome::Cancelled);
  EXPECT_EQ(wizard.Step(), 1);
}

}  // namespace
}  // namespace corvale::editor
