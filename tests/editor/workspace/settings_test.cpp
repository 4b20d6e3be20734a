// Settings: read at start into the window's check marks and tool bars, written back at close.
#include "editor/document/settings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/colours/tfrmcolorscls.h"
#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

class WorkspaceSettingsTest : public WorkspaceTest {
 protected:
  void WriteSettings(const editor::EditorSettings& settings) {
    const std::string text = editor::FormatSettings(settings);
    PutFileBytes(SettingsPath(), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  editor::EditorSettings Defaults() const {
    return editor::DefaultSettings(program.Folder(), 1024, 768);
  }
  editor::EditorSettings ReadBack() const {
    return editor::LoadSettings(SettingsPath(), Defaults()).settings;
  }
  QToolBar* Bar(const char* name) const { return window->findChild<QToolBar*>(name); }
  std::vector<bool> GridChecks() const {
    std::vector<bool> checks;
    for (const char* name : {"N21", "N31", "N41", "N51", "N61", "N71", "N82"}) {
      checks.push_back(window->Command(name)->isChecked());
    }
    return checks;
  }
};

// Tool bars are shown and hidden through the View menu only: a right click on them opens no
// menu of its own that could hide a bar behind the View menu's back, and they stay in place.
TEST_F(WorkspaceSettingsTest, ToolBarsAnswerToTheViewMenuOnly) {
  StartWindow();
  window->show();
  for (const char* name : {"ToolBar1", "ToolBar2", "ToolBar3"}) {
    QToolBar* bar = Bar(name);
    // A menu that did open is seen and closed from inside its own event loop.
    bool menuOpened = false;
    QTimer::singleShot(0, [&menuOpened] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        menuOpened = true;
        popup->close();
      }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), bar->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(bar, &click);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menuOpened) << name;
    EXPECT_FALSE(bar->isHidden()) << name;
    EXPECT_FALSE(bar->isMovable()) << name;
    EXPECT_FALSE(bar->isFloatable()) << name;
  }
}

TEST_F(WorkspaceSettingsTest, StoredSettingsAreAppliedAndWrittenBackWithChanges) {
  WriteMenu(work.path(), "a.mnu");  // a menu folder with nothing in it is not kept
  editor::EditorSettings stored = Defaults();
  stored.menuFolder = work.Folder();
  stored.showToolTips = false;
  stored.autoPlaceButtons = true;
  stored.formattingToolbar = false;
  stored.objectToolbar = false;
  stored.snapToGrid = false;
  stored.gridSize = 4;
  stored.tipDismissed[2] = 1;
  stored.customColours[3] = 0x123456;
  WriteSettings(stored);
  StartWindow();

  EXPECT_EQ(window->menuFolder(), work.Folder());
  EXPECT_FALSE(window->Command("mnuToolTips")->isChecked());
  EXPECT_TRUE(window->Command("mnuAutoAuto")->isChecked());
  EXPECT_TRUE(window->Command("StandardToolbar1")->isChecked());
  EXPECT_FALSE(window->Command("FormattingToolbar1")->isChecked());
  EXPECT_FALSE(window->Command("ButtonToolbar1")->isChecked());
  EXPECT_FALSE(Bar("ToolBar1")->isHidden());
  EXPECT_TRUE(Bar("ToolBar2")->isHidden());
  EXPECT_TRUE(Bar("ToolBar3")->isHidden());
  EXPECT_FALSE(window->Command("ToolButton19")->isChecked());
  EXPECT_EQ(GridChecks(), (std::vector<bool>{false, false, true, false, false, false, false}));
  EXPECT_EQ(window->gridSize(), 4);

  // The author changes some of them; they are written when the window closes.
  Trigger("FormattingToolbar1");
  EXPECT_FALSE(Bar("ToolBar2")->isHidden());
  Trigger("N71");
  EXPECT_EQ(GridChecks(), (std::vector<bool>{false, false, false, false, false, true, false}));
  Trigger("mnuToolTips");
  Trigger("mnuNew");  // Snap to Grid needs an open menu
  window->documents().Slot(1)->modified = false;
  Trigger("ToolButton19");
  Trigger("mnuResetTips");
  EXPECT_TRUE(window->close());

  editor::EditorSettings expected = stored;
  expected.formattingToolbar = true;
  expected.gridSize = 7;
  expected.showToolTips = true;
  expected.snapToGrid = true;
  expected.tipDismissed[2] = 0;
  EXPECT_EQ(ReadBack(), expected);
}

// A window closed before its start-up ran (a session ending at once) has read no settings: it
// writes none, and the author's stay as they were.
TEST_F(WorkspaceSettingsTest, ClosedBeforeStartUpLeavesTheSettingsAsTheyWere) {
  WriteMenu(work.path(), "a.mnu");
  editor::EditorSettings stored = Defaults();
  stored.menuFolder = work.Folder();
  stored.gridSize = 9;
  WriteSettings(stored);
  MakeWindow();
  EXPECT_TRUE(window->close());
  window.reset();
  EXPECT_EQ(ReadBack(), stored);
}

TEST_F(WorkspaceSettingsTest, MissingFileGivesDefaultsAndGridSizeOutsideItemsIsKept) {
  StartWindow();
  EXPECT_EQ(GridChecks(), (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_TRUE(window->Command("mnuToolTips")->isChecked());
  for (const char* bar : {"ToolBar1", "ToolBar2", "ToolBar3"}) {
    EXPECT_FALSE(Bar(bar)->isHidden()) << bar;
  }
  EXPECT_TRUE(window->Command("ToolButton19")->isChecked());
  EXPECT_EQ(window->menuFolder(), program.Folder());
  window->close();
  window.reset();

  editor::EditorSettings stored = ReadBack();
  editor::EditorSettings defaults = Defaults();
  defaults.propertiesBounds = stored.propertiesBounds;  // centred on the screen the test has
  EXPECT_EQ(stored, defaults);
  stored.gridSize = 12;
  WriteSettings(stored);
  StartWindow();
  EXPECT_EQ(GridChecks(), std::vector<bool>(7, false));
  EXPECT_EQ(window->gridSize(), 12);
  window->close();
  EXPECT_EQ(ReadBack().gridSize, 12);
}

// The colour drop-down's custom colours and palette are the editor's: read from the settings
// file at start, written back at close, so a colour added before a restart is there after it.
TEST_F(WorkspaceSettingsTest, CustomColoursAndPaletteOutliveARestart) {
  editor::EditorSettings stored = Defaults();
  stored.customColours[6] = 0x0000FF;  // red, as the file keeps it
  stored.colourPaletteIndex = 2;
  WriteSettings(stored);
  StartWindow();
  window->show();

  editor::ColourRequest request;
  request.anchor = window.get();
  request.target = 18;
  request.current = QColor(0, 0, 0);
  QPointer<editor::TfrmColorsCls> colours =
      editor::OpenColourDropDown(window->colourValues(), request);
  EXPECT_EQ(colours->SwatchColour(42), qRgb(255, 0, 0));
  EXPECT_EQ(colours->SwatchColour(1), qRgb(0, 0, 32));  // the third palette
  QTest::mouseClick(colours->findChild<QWidget*>("cmdNextPalette"), Qt::LeftButton);
  QTest::mouseClick(colours->findChild<QPushButton*>("cmdCustom"), Qt::LeftButton);
  const char* edits[] = {"edtRed", "edtGreen", "edtBlue"};
  const char* typed[] = {"1", "2", "3"};
  for (int i = 0; i < 3; ++i) {
    auto* edit = colours->findChild<QLineEdit*>(edits[i]);
    edit->selectAll();
    QTest::keyClicks(edit, typed[i]);
  }
  QTest::mouseClick(colours->findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
  QTest::mouseClick(colours->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  EXPECT_TRUE(window->close());
  window.reset();

  const editor::EditorSettings written = ReadBack();
  EXPECT_EQ(written.customColours[0], 0x030201);
  EXPECT_EQ(written.customColours[6], 0x0000FF);
  EXPECT_EQ(written.colourPaletteIndex, 3);

  StartWindow();
  request.anchor = window.get();  // the first window is gone
  colours = editor::OpenColourDropDown(window->colourValues(), request);
  EXPECT_EQ(colours->SwatchColour(36), qRgb(1, 2, 3));
  EXPECT_EQ(colours->SwatchColour(42), qRgb(255, 0, 0));
  EXPECT_EQ(colours->SwatchColour(1), qRgb(162, 74, 15));  // the fourth palette
  colours->close();
}

// Counts the tool-tip requests that reach a control (the window's hint filter comes first).
class ToolTipCounter : public QObject {
 public:
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) ++seen;
    return true;  // no tip is shown by the test
  }
};

TEST_F(WorkspaceSettingsTest, ShowToolTipsSwitchesTheWindowsHints) {
  StartWindow();
  auto* button = window->findChild<QToolButton*>("ToolButton1");
  ASSERT_NE(button, nullptr);
  ToolTipCounter counter;
  button->installEventFilter(&counter);
  auto askForHint = [&] {
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(button, &event);
  };
  askForHint();
  EXPECT_EQ(counter.seen, 1);
  Trigger("mnuToolTips");
  EXPECT_FALSE(window->settings().showToolTips);
  askForHint();
  EXPECT_EQ(counter.seen, 1);
  Trigger("mnuToolTips");
  askForHint();
  EXPECT_EQ(counter.seen, 2);
  button->removeEventFilter(&counter);
}

}  // namespace
}  // namespace corvale::testing
