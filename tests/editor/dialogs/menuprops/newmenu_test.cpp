// A menu from nothing in the real main window: the start dialog's new menu, the Background
// Wizard over Menu Properties, the canvas, saving, and the command-line tool reading it back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/formats/menufile.h"
#include "editor/canvas/menucanvas.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "editor/dialogs/menuprops/modal_helpers.h"
#include "editor/dialogs/menuprops/tfrmformpropscls.h"
#include "editor/dialogs/tfrmmenuwizcls.h"
#include "editor/document/undo.h"
#include "editor/workspace/tmdiform1cls.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::testing {
namespace {

// The windows around the main window stay quiet; Menu Properties is the real dialog.
class RealPropertiesDialogs final : public editor::WorkspaceDialogs {
 public:
  // Every workspace window except Menu Properties and the menu wizard does nothing here. The start
  // dialog returns start, and tips are recorded.
  void ShowSplash(QWidget*) override {}
  void CloseSplashAfter(int) override {}
  bool SplashGone() const override { return true; }
  void ShowTip(QWidget*, int tip, std::span<int>) override { tips.push_back(tip); }
  editor::StartChoice RunStartDialog(QWidget*, const std::string&, bool) override { return start; }
  void ShowStatusNote(QWidget*, const std::string&) override {}
  void SetStatusNote(const std::string&, int) override {}
  std::optional<editor::ExpirySettings> RunExpiryDialog(QWidget*,
                                                        const editor::ExpirySettings&) override {
    return std::nullopt;
  }
  void RunBuildWizard(QWidget*, const std::string&, const std::string&) override {}
  void ShowAbout(QWidget*) override {}
  std::optional<editor::MenuProperties> RunMenuProperties(
      const editor::PropertiesContext& context, const core::TZVMenu& menu,
      const editor::MenuPropertiesOptions& options) override {
    // Passes straight through to the real dialog, so the test drives the same dialog the editor
    // shows.
    return editor::RunMenuProperties(context, menu, options);
  }
  void RunMenuWizard(QWidget* parent, const std::function<int()>& objectCount,
                     const std::function<void()>& insertButton, bool& creatingNewMenu) override {
    // The real wizard, answered at once with "finished".
    editor::TfrmMenuWizCls wizard(objectCount, insertButton, creatingNewMenu, parent);
    // The single shot runs once exec's loop starts. It picks "finished" and confirms, so exec
    // returns without any input.
    QTimer::singleShot(0, &wizard, [&wizard] {
      wizard.OptComplete()->setChecked(true);
      wizard.cmdOK_Click();
    });
    wizard.exec();
    // Counts how many times the menu wizard ran, after it closes.
    ++menuWizards;
  }

  editor::StartChoice start;
  int menuWizards = 0;
  std::vector<int> tips;
};

class SaveTo final : public editor::FileChooser {
 public:
  // Opening returns no file. Saving returns the path the test set.
  std::string ChooseMenuToOpen(QWidget*, const std::string&) override { return {}; }
  std::string ChooseMenuToSave(QWidget*, const std::string&, const std::string&) override {
    return path;
  }
  std::string path;
};

class NewMenuTest : public ::testing::Test {
 protected:
  // Builds the main window on scratch folders with the scripted prompter, the fake file chooser
  // and the dialogs above. Timer2_Timer runs the start-up, including the start dialog, so
  // dialogs.start and any modal watchers have to be set up before this call.
  editor::TMDIForm1Cls& StartWindow() {
    editor::WorkspaceEnvironment env;
    env.prompter = &prompter;
    env.files = &files;
    env.dialogs = &dialogs;
    env.programFolder = program.Folder();
    env.settingsPath = (program.path() / "corvale-editor.ini").string();
    env.undoFolder = program.Folder();
    env.version = "8.0.0.1";
    env.arguments = {"\"\""};
    env.openAddress = [](const std::string&) { return true; };
    window = std::make_unique<editor::TMDIForm1Cls>(std::move(env));
    window->Timer2_Timer();  // the start-up sequence, with its start dialog
    return *window;
  }
  // Clears the modified flag of every open document before closing, so the window closes with no
  // unsaved documents.
  void TearDown() override {
    if (!window) return;
    for (int slot = 1; slot <= window->slotsUsed(); ++slot) {
      if (editor::DocumentSlot* open = window->documents().OpenSlot(slot)) open->modified = false;
    }
    window->close();
    window.reset();
  }
  template <typename T>
  static T* Find(QWidget* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Runs the command-line tool, waits up to 60 seconds and expects exit code 0, showing standard
  // error on failure. It returns standard output parsed as one JSON object; output that is not
  // JSON gives an empty object.
  static QJsonObject RunTool(const QStringList& arguments, QString* standardOutput = nullptr) {
    QProcess tool;
    tool.start(QString::fromLatin1(CORVALE_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QByteArray out = tool.readAllStandardOutput();
    if (standardOutput != nullptr) *standardOutput = QString::fromUtf8(out);
    return QJsonDocument::fromJson(out).object();
  }

  ScratchFolder program;
  ScratchFolder work;
  ScriptedPrompter prompter;
  SaveTo files;
  RealPropertiesDialogs dialogs;
  std::unique_ptr<editor::TMDIForm1Cls> window;
};

TEST_F(NewMenuTest, AMenuFromNothingThroughTheWizardIsSavedAndReadBack) {
  // The start dialog answers "create new", so start-up opens Menu Properties for a new menu, with
  // the Background Wizard over it.
  dialogs.start.createNew = true;
  core::Bitmap wizardPicture;
  // The wizard comes up over Menu Properties at once.
  WhenModal<QDialog>(
      [&](QDialog* wizard) {
        // The wizard's parent must be the properties dialog. The size, style, caption and border
        // are then set on the wizard's pages before Finish.
        ASSERT_EQ(wizard->parentWidget()->objectName(), "frmFormProps");
        Find<QPushButton>(wizard, "cmdNext")->click();
        Find<QRadioButton>(wizard, "Option2002")->setChecked(true);
        Find<QComboBox>(wizard, "Combo1000")->setCurrentIndex(3);  // horizontal
        Find<QScrollBar>(wizard, "HScroll1000")->setValue(520);
        Find<QScrollBar>(wizard, "HScroll1001")->setValue(360);
        Find<QRadioButton>(wizard, "Option3001")->setChecked(true);  // bevelled
        Find<QPushButton>(wizard, "cmdNext")->click();
        Find<QLineEdit>(wizard, "Text1")->setText("Product Disc");
        Find<QToolButton>(wizard, "ToolButton4")->setChecked(true);  // drop shadow
        Find<QRadioButton>(wizard, "Option6001")->setChecked(true);  // banner border
        Find<QPushButton>(wizard, "cmdNext")->click();               // Finish
        // The properties dialog becomes modal again only after Finish, so it is watched from
        // inside the wizard's callback. Its background at that point is the wizard's picture.
        WhenModal<editor::TfrmFormPropsCls>([&](editor::TfrmFormPropsCls* properties) {
          wizardPicture = properties->Background();
          Find<QLineEdit>(properties, "Text1")->setText("Product Disc 2026");
          Find<QCheckBox>(properties, "chkAnimate")->setChecked(true);
          Find<QRadioButton>(properties, "optPosition004")->setChecked(true);
          properties->TakeTransparentIndex(13);  // as the see-through drop-down hands it back
          Find<QLineEdit>(properties, "txtRate")->setText("80");
          Find<QPushButton>(properties, "cmdOK")->click();
        });
      },
      "frmBackWiz");
  StartWindow();

  ASSERT_EQ(window->pages()->count(), 1);
  editor::DocumentSlot* slot = window->documents().OpenSlot(1);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(wizardPicture.width, 520);
  ASSERT_EQ(wizardPicture.height, 360);
  ASSERT_NE(slot->menu.Background(), nullptr);
  EXPECT_EQ(*slot->menu.Background(), wizardPicture);
  // The tips shown during start-up, in order, and exactly one menu wizard after the properties.
  EXPECT_EQ(dialogs.tips, (std::vector<int>{2, 0}));
  EXPECT_EQ(dialogs.menuWizards, 1);  // the menu creation wizard followed the properties
  // The canvas takes the new size and shows the picture.
  editor::MenuCanvas* canvas = window->CanvasOf(1);
  ASSERT_NE(canvas, nullptr);
  // The canvas takes the wizard's 520 x 360 size. A grabbed pixel must match the picture with its
  // top byte masked off.
  const QImage shown = canvas->Canvas()->grab(QRect(0, 0, 520, 360)).toImage();
  EXPECT_EQ(shown.pixel(260, 300) & 0xFFFFFFu, wizardPicture.At(260, 300));
  // The first properties of a new menu are no undo level.
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_TRUE(slot->modified);

  files.path = (work.path() / "disc.mnu").string();
  ASSERT_TRUE(window->SaveMenuAs());
  const QString saved = QString::fromStdString(files.path);

  // The tool reads the saved file independently. Every field set in the dialog must come back, and
  // the region string must equal one built from the wizard's picture and index 13.
  const QJsonObject info = RunTool({"info", saved});
  const QJsonObject menu = info["menu"].toObject();
  EXPECT_EQ(menu["title"].toString(), "Product Disc 2026");
  EXPECT_EQ(menu["animateCaption"].toInt(), 1);
  EXPECT_EQ(menu["screenPosition"].toInt(), 4);
  EXPECT_EQ(menu["transparentColour"].toInt(), 13);
  EXPECT_EQ(menu["animationRate"].toInt(), 80);
  EXPECT_EQ(menu["builtInSounds"].toInt(), 1);
  EXPECT_EQ(menu["regionString"].toString().toStdString(),
            core::BuildRegionString(wizardPicture, 13));
  EXPECT_TRUE(menu["defaultMenuText"].toString().startsWith("{\\rtf"));
  EXPECT_FALSE(info["loadError"].toBool());

  // The player's first picture is the wizard's wherever no object lies.
  const QString png = QString::fromStdString((work.path() / "disc.png").string());
  RunTool({"render", saved, "-o", png});
  const QImage rendered = QImage(png).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(rendered.size(), QSize(520, 360));
  const QJsonArray area = menu["accessoryArea"].toArray();
  // Rendered pixels are compared with the picture everywhere except the accessory area the tool
  // reports. More than half the image must be compared, so a very large area cannot hollow out the
  // check.
  const QRect accessory(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
  int compared = 0;
  int differing = 0;
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 520; ++x) {
      if (accessory.contains(x, y)) continue;
      ++compared;
      if ((rendered.pixel(x, y) & 0xFFFFFFu) != wizardPicture.At(x, y)) ++differing;
    }
  }
  EXPECT_GT(compared, 520 * 360 / 2);
  EXPECT_EQ(differing, 0);
}

TEST_F(NewMenuTest, CancellingTheFirstPropertiesClosesTheNewMenuUnsaved) {
  dialogs.start.createNew = true;
  WhenModal<QDialog>(
      [&](QDialog* wizard) {
        // Cancelling the wizard still leaves the properties dialog, with an empty background.
        // Cancelling that as well closes the new menu: no page, no document and no message.
        Find<QPushButton>(wizard, "cmdCancel")->click();
        WhenModal<editor::TfrmFormPropsCls>([](editor::TfrmFormPropsCls* properties) {
          EXPECT_TRUE(properties->Background().Empty());
          Find<QPushButton>(properties, "cmdCancel")->click();
        });
      },
      "frmBackWiz");
  StartWindow();
  EXPECT_EQ(window->pages()->count(), 0);
  EXPECT_EQ(window->documents().OpenSlot(1), nullptr);
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text;
}

TEST_F(NewMenuTest, MenuPropertiesOfAnOpenMenuIsOneUndoLevelWithItsPictures) {
  core::TZVMenu original = menus::MakeButtonMenu(1);
  original.title = "Before";
  PutFileBytes(work.path() / "open.mnu", menus::SaveMenuBytes(original));
  StartWindow();
  // A saved one-button menu is opened, and its background is kept for comparison.
  ASSERT_TRUE(window->OpenMenuFile("open.mnu", work.Folder()));
  editor::DocumentSlot* slot = window->documents().OpenSlot(1);
  const core::Bitmap before = *slot->menu.Background();
  const core::Bitmap replacement = menus::GradientPicture(300, 200, 77);

  // Cancelled: nothing changes.
  WhenModal<editor::TfrmFormPropsCls>([&](editor::TfrmFormPropsCls* properties) {
    properties->TakeBackground(replacement);
    Find<QPushButton>(properties, "cmdCancel")->click();
  });
  // A cancelled dialog adds no undo level, does not mark the document modified and leaves the
  // background as it was.
  window->Command("mnuMenuProps")->trigger();
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_FALSE(slot->modified);
  EXPECT_EQ(*slot->menu.Background(), before);

  WhenModal<editor::TfrmFormPropsCls>([&](editor::TfrmFormPropsCls* properties) {
    properties->TakeBackground(replacement);
    Find<QLineEdit>(properties, "Text1")->setText("After");
    Find<QPushButton>(properties, "cmdOK")->click();
  });
  window->Command("mnuMenuProps")->trigger();
  // Confirming counts as one undo level covering title and picture together, and the canvas
  // resizes to 300 x 200.
  EXPECT_EQ(slot->undoCount, 1);
  EXPECT_TRUE(slot->modified);
  EXPECT_EQ(slot->menu.title, "After");
  EXPECT_EQ(*slot->menu.Background(), replacement);
  EXPECT_EQ(window->CanvasOf(1)->Canvas()->size(), QSize(300, 200));

  // One undo brings back both the old title and the old background.
  window->Command("mnuUndo")->trigger();
  EXPECT_EQ(slot->menu.title, "Before");
  EXPECT_EQ(*slot->menu.Background(), before);

  // A right click on the background opens the dialog too; F2 is its key.
  EXPECT_EQ(window->Command("mnuMenuProps")->shortcut(), QKeySequence(Qt::Key_F2));
  int opened = 0;
  WhenModal<editor::TfrmFormPropsCls>([&](editor::TfrmFormPropsCls* properties) {
    ++opened;
    EXPECT_EQ(Find<QLineEdit>(properties, "Text1")->text(), "Before");
    properties->reject();
  });
  // A right click at (5, 5) on the canvas background opens the dialog with the current title
  // loaded.
  QTest::mouseClick(window->CanvasOf(1)->BackgroundControl(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace corvale::testing
