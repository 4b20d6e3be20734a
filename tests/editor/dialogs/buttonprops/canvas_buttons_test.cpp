// Buttons made on the real main window's canvas through "Button Properties" and the Command
// Wizard, with Qt's own file dialogs answered; the saved menu read back by the real tool, built
// into an autorun and, where Xvfb and xdotool are at hand, played.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <thread>

#include "core/foundation/cp1252.h"
#include "editor/canvas/menucanvas.h"
#include "editor/dialogs/buttonprops/tfrmbtnwizcls.h"
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "editor/workspace/workspace_fixture.h"
#include "support/modal_dialogs.h"

namespace corvale::testing {
namespace {

namespace fs = std::filesystem;
using editor::TfrmBtnWizCls;
using editor::TfrmPropertiesCls;

// Qt's file dialog, answered as a user types the path into its file name box.
void AnswerFileDialog(const fs::path& path) {
  // The callback returns false while the dialog has no file name box yet. After that it returns
  // true only once the dialog has really closed, which happens when the typed path passed the
  // dialog's check.
  WhenModal<QFileDialog>([path](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) return false;
    name->setText(QString::fromStdString(path.string()));
    static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept checks the choice
    return !dialog.isVisible();
  });
}

// A private Xvfb display on which the built autorun runs, driven with xdotool.
class PlayedDisc {
 public:
  // When Xvfb or xdotool is missing, display_ stays empty, so Ready() is false and the test can
  // skip the played part.
  explicit PlayedDisc(fs::path disc) : disc_(std::move(disc)) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty()) {
      return;
    }
    // The server picks a free display itself and says which when it is ready: no race with
    // the other servers of a parallel test run.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    // Xvfb writes its display number to descriptor 1 (stdout), so the bytes are collected until a
    // full line has arrived.
    QByteArray number;
    if (server_.waitForStarted(10000)) {
      WaitFor([&] {
        number += server_.readAllStandardOutput();
        // Stopping also when the server has exited keeps a failed start from waiting the whole 30
        // s.
        return number.contains('\n') || server_.state() == QProcess::NotRunning;
      });
    }
    bool ok = false;
    // An output of "99\n" trims to "99" and gives the display ":99". Anything that is not a number
    // leaves ok false.
    const int display = number.trimmed().toInt(&ok);
    if (ok && display >= 0) {
      display_ = ":" + QString::number(display);
      return;
    }
    // Any failure kills the server and clears display_, so Ready() reports false.
    server_.kill();
    server_.waitForFinished();
    display_.clear();
  }
  // The autorun is killed first, while the display it runs on still exists, and only then is the
  // server stopped.
  ~PlayedDisc() {
    StopAutorun();
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(5000);
    }
  }
  bool Ready() const { return !display_.isEmpty(); }

  // Polls every 50 ms through QTest::qWait so Qt events keep being handled; with the default 30000
  // ms that is up to 600 checks. A last check after the time runs out counts a condition met at
  // the very end.
  static bool WaitFor(const std::function<bool()>& condition, int ms = 30000) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (condition()) return true;
      QTest::qWait(50);
    }
    return condition();
  }
  // Runs one xdotool command on the private display and returns its trimmed output, which is empty
  // when nothing matched or the command failed.
  QString Run(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.start("xdotool", arguments);
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
  }
  bool WaitForWindow(const QString& title, int ms = 30000) {
    return WaitFor(
        [&] {
          // The title is anchored with ^ and $ because xdotool matches names as a regular
          // expression, so "Disc Menu" does not also match a longer title.
          return !Run({"search", "--onlyvisible", "--name", "^" + title + "$"}).isEmpty();
        },
        ms);
  }
  bool StartAutorun(const QString& title) {
    // A start that shows no window on a busy machine is tried once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Kills a player left from an earlier start or attempt so the same QProcess can be started
      // again.
      StopAutorun();
      player_.setProcessEnvironment(Environment());
      // The autorun starts in the disc root, and the same root also reaches it through
      // CORVALE_DISC_ROOT.
      player_.setWorkingDirectory(QString::fromStdString(disc_.string()));
      player_.start(QString::fromStdString((disc_ / "Start").string()), {});
      if (player_.waitForStarted(10000) && WaitForWindow(title, 45000)) {
        QTest::qWait(300);  // mapped is not yet ready for clicks on a busy machine
        return true;
      }
    }
    return false;
  }
  void StopAutorun() {
    if (player_.state() == QProcess::NotRunning) return;
    player_.kill();
    player_.waitForFinished(5000);
  }

 private:
  // Every child gets the private display, the xcb platform and SDL's dummy audio driver, so no
  // screen or sound device of the machine is needed.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("CORVALE_DISC_ROOT", QString::fromStdString(disc_.string()));
    environment.insert("SDL_AUDIODRIVER", "dummy");
    return environment;
  }

  // Root of the disc, which holds the built "Start".
  fs::path disc_;
  // ":N" once the server is ready, else empty.
  QString display_;
  QProcess server_;
  QProcess player_;
};

// One Command Wizard option: action is the index given to Option_Click, and command and
// exitOnClick are what the saved menu must hold afterwards.
struct ActionCase {
  int action;
  fs::path browse;  // chosen with "Browse..."
  QString typed;    // address or message
  QString subject;
  std::string command;  // as the menu file stores it
  // Nonzero also makes the wizard tick its close box on step 1.
  int exitOnClick;
};

class CanvasButtonsTest : public WorkspaceTest {
 protected:
  // The disc holds two folders, a text file, a script that writes ran.txt when run, five pictures
  // and two menus.
  void SetUp() override {
    fs::create_directories(disc.path() / "docs");
    fs::create_directories(disc.path() / "extras");
    PutFileBytes(disc.path() / "docs" / "guide.txt", {'h', 'i', '\n'});
    const std::string marker = (disc.path() / "ran.txt").string();
    const std::string script = "#!/bin/sh\necho ran > '" + marker + "'\n";
    PutFileBytes(disc.path() / "run.sh", {script.begin(), script.end()});
    // Adds owner read, write and execute so the played button can run the script.
    fs::permissions(disc.path() / "run.sh", fs::perms::owner_all, fs::perm_options::add);
    for (const auto& [name, shade] :
         std::vector<std::pair<const char*, int>>{{"btn_u.png", 40},
                                                  {"btn_a.png", 80},
                                                  {"btn_d.png", 120},
                                                  {"btn_u1.png", 160},
                                                  {"btn_u2.png", 200}}) {
      QImage image(70, 30, QImage::Format_RGB32);
      // Each picture gets its own shade, for example 40 gives rgb(40, 215, 90), so no two pictures
      // are alike.
      image.fill(qRgb(shade, 255 - shade, 90));
      ASSERT_TRUE(image.save(QString::fromStdString((disc.path() / name).string())));
    }
    core::TZVMenu main = menus::MakeMenu(0);
    main.title = "Disc Menu";
    main.screenPosition = 1;
    main.animateCaption = 0;
    main.defaultButton = 0;
    main.transparentColour = 0;
    main.objects[0].frames.Set(core::ImageState::Up, 0, menus::NoisyPicture(400, 140, 9));
    PutFileBytes(disc.path() / "main.mnu", menus::SaveMenuBytes(main));
    // The sub-menu is the main one under another title, so the played sub-menu window can be found
    // by its title.
    core::TZVMenu sub = main;
    sub.title = "Sub Menu";
    PutFileBytes(disc.path() / "sub.mnu", menus::SaveMenuBytes(sub));
  }

  // Five buttons per row, 78 px apart across and 60 px down. Index 7 gives (10 + 2·78, 10 + 1·60)
  // = (166, 70), which leaves gaps between the 70×30 buttons.
  static QPoint Place(int index) { return {10 + (index % 5) * 78, 10 + (index / 5) * 60}; }

  // Insert Button, then the dialog: kind, pictures, the wizard's command, position.
  void InsertWithWizard(const ActionCase& c, int index) {
    bool done = false;
    WhenModal<TfrmPropertiesCls>([&, c, index](TfrmPropertiesCls& dialog) {
      // Nothing is answered until the dialog has loaded.
      if (!dialog.Loaded()) return false;
      if (c.action == 0) {
        // Each answer is registered before the click that opens its dialog, because the click
        // returns only after that dialog has closed. Auto Fill with btn_u.png is expected to bring
        // in five frames.
        AnswerFileDialog(disc.path() / "btn_u.png");
        dialog.AutoFillClick();
        dialog.AnimationList()->setCurrentIndex(3);
        dialog.DefaultButtonCheck()->setChecked(true);
        dialog.ShortcutList()->setCurrentText("G");
      } else {
        // Every other action makes a Windows button with a caption naming the action.
        dialog.SetKind(1);
        dialog.CaptionEdit()->setText(QStringLiteral("Action %1").arg(c.action));
      }
      WhenModal<TfrmBtnWizCls>([&c](TfrmBtnWizCls& wizard) {
        wizard.Option_Click(c.action);
        // Next is pressed until the wizard reaches step 2 or closes.
        while (wizard.isVisible() && wizard.Step() < 2) {
          if (wizard.Step() == 1 && c.exitOnClick != 0) wizard.CloseButton()->setChecked(true);
          wizard.cmdNext_Click();
          // Action 9 ends after its first Next; its command is stored empty with exitOnClick -1.
          if (c.action == 9) return true;
        }
        // An action whose wizard closes before step 2 needs no further details.
        if (!wizard.isVisible()) return true;
        if (!c.browse.empty()) {
          AnswerFileDialog(c.browse);
          wizard.cmdBrowse_Click();
        }
        // The typed text goes into both address and message, because each action reads only the
        // box it needs. The subject matters only for action 8.
        wizard.AddressEdit()->setText(c.typed);
        wizard.SubjectEdit()->setText(c.subject);
        wizard.MessageEdit()->setPlainText(c.typed);
        wizard.cmdNext_Click();
        return true;
      });
      // Opens the wizard, which the handler registered above answers.
      dialog.CommandWizard_Click();
      if (c.action == 0) dialog.ViewerCheck()->setChecked(true);
      const QPoint at = Place(index);
      dialog.LeftEdit()->setText(QString::number(at.x()));
      dialog.TopEdit()->setText(QString::number(at.y()));
      dialog.WidthEdit()->setText("70");
      dialog.HeightEdit()->setText("30");
      dialog.cmdOK_Click();
      // done becomes true only if OK closed the dialog, meaning every field was accepted.
      done = !dialog.isVisible();
      return true;
    });
    Trigger("mnuInsertBtn");
    EXPECT_TRUE(done) << "action " << c.action;
  }

  // Runs the real tool's "info" on a menu and returns its output parsed as JSON. A failed run
  // gives an empty object besides the failed expectations.
  QJsonObject Info(const fs::path& menu) {
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), {"info", QString::fromStdString(menu.string())});
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
  }

  ScratchFolder disc;
};

TEST_F(CanvasButtonsTest, EveryWizardActionFromCanvasToAutorun) {
  StartWindow();
  window->show();
  ASSERT_TRUE(window->OpenMenuFile("main.mnu", disc.Folder()));
  // Paths on the disc are stored relative to its root with backslashes: docs/guide.txt becomes
  // "\docs\guide.txt", a folder keeps a trailing backslash and a menu is stored by file name
  // alone. Commands are written in Cp1252 and converted before comparing.
  const std::vector<ActionCase> cases = {
      {0, disc.path() / "docs" / "guide.txt", {}, {}, "\\docs\\guide.txt", 0},
      {1, disc.path() / "run.sh", {}, {}, "\\run.sh", 0},
      {2, disc.path() / "extras", {}, {}, "\\extras\\", 0},
      {3, {}, "https://corvale.org/", {}, "https://corvale.org/", 0},
      {4, disc.path() / "sub.mnu", {}, {}, "sub.mnu", 0},
      {5,
       {},
       "Hello\nDisc",
       {},
       "$Hello\xB6"
       "Disc",
       0},
      {6, {}, {}, {}, "*", 0},
      {7, {}, {}, {}, "", 0},
      {8, {}, "sales@corvale.org", "Order", "mailto:sales@corvale.org?Subject=Order", 0},
      {9, {}, {}, {}, "", -1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) InsertWithWizard(cases[i], static_cast<int>(i));
  editor::DocumentSlot& slot = *window->documents().Slot(window->currentSlot());
  // Ten buttons for ten cases. The background object is not counted, so objects[i] in the tool's
  // output is case i.
  ASSERT_EQ(slot.menu.objectCount, 10);
  Trigger("mnuSave");
  const fs::path saved = disc.path() / "main.mnu";

  // The real tool reads every field back as it was set.
  const QJsonObject info = Info(saved);
  EXPECT_FALSE(info["loadError"].toBool());
  // The first case ticked "default button", making object 1 the default.
  EXPECT_EQ(info["menu"].toObject()["defaultButton"].toInt(), 1);
  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), 10);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("action " + std::to_string(cases[i].action));
    const QJsonObject o = objects[static_cast<int>(i)].toObject();
    EXPECT_EQ(o["command"].toString().toStdString(), core::Cp1252ToUtf8(cases[i].command));
    EXPECT_EQ(o["exitOnClick"].toInt(), cases[i].exitOnClick);
    EXPECT_EQ(o["left"].toInt(), Place(static_cast<int>(i)).x());
    EXPECT_EQ(o["top"].toInt(), Place(static_cast<int>(i)).y());
    EXPECT_EQ(o["width"].toInt(), 70);
    EXPECT_EQ(o["height"].toInt(), 30);
    // Only the first case keeps kind 0, the graphical button made with Auto Fill.
    EXPECT_EQ(o["kind"].toInt(), i == 0 ? 0 : 1);
  }
  const QJsonObject first = objects[0].toObject();
  EXPECT_EQ(first["animationMode"].toInt(), 3);
  EXPECT_EQ(first["shortcutKey"].toString(), "G");
  EXPECT_EQ(first["requiresViewer"].toInt(), 1);
  EXPECT_FALSE(first["viewerName"].toString().isEmpty());
  int firstButtonFrames = 0;
  for (const QJsonValue image : info["images"].toArray()) {
    // Images are numbered by object, so object 1 is the first inserted button.
    if (image.toObject()["object"].toInt() == 1) ++firstButtonFrames;
  }
  EXPECT_EQ(firstButtonFrames, 5);  // up 0..2, active 0, down 0

  // Cancel leaves the saved file as it was, byte for byte.
  const std::vector<std::uint8_t> before = FileBytes(saved);
  bool cancelled = false;
  WhenModal<TfrmPropertiesCls>([&cancelled](TfrmPropertiesCls& dialog) {
    if (!dialog.Loaded()) return false;
    cancelled = true;
    dialog.CommandEdit()->setText("changed");
    // A change to the command and a removed picture, both of which Cancel must discard.
    dialog.DeleteCurrentImage();
    dialog.cmdCancel_Click();
    return true;
  });
  // A right click on shown control 2 opens "Button Properties" for the second inserted button.
  QTest::mouseClick(window->CanvasOf(window->currentSlot())->ShownControl(2), Qt::RightButton, {},
                    QPoint(5, 5));
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(slot.modified);
  // Saving again must write the same bytes, so nothing from the cancelled dialog reached the menu.
  Trigger("mnuSave");
  EXPECT_EQ(FileBytes(saved), before);

  // The autorun built from it.
  QProcess tool;
  // The built autorun "Start" uses the player as its template and carries both menus.
  tool.start(
      QStringLiteral(CORVALE_TOOL),
      {"build", "--system-qt", "-o", QString::fromStdString((disc.path() / "Start").string()),
       "--template", QStringLiteral(CORVALE_PLAYER), QString::fromStdString(saved.string()),
       QString::fromStdString((disc.path() / "sub.mnu").string())});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  ASSERT_TRUE(fs::exists(disc.path() / "Start"));

  // Played: the buttons run a program on the disc, show a message, open the sub-menu.
  PlayedDisc played(disc.path());
  // Only the played part is skipped; everything above has already been checked.
  if (!played.Ready()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const auto clickButton = [&](int index) {
    // The centre of a 70×30 button: button 1 at (88, 10) is clicked at (123, 25).
    const QPoint at = Place(index) + QPoint(35, 15);
    played.Run({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
  };
  ASSERT_TRUE(played.StartAutorun("Disc Menu"));
  // Button 1 runs run.sh, which writes ran.txt.
  clickButton(1);
  EXPECT_TRUE(played.WaitFor([&] { return fs::exists(disc.path() / "ran.txt"); }))
      << "the program on the disc did not run";
  // A click that a busy machine delivers before the window takes it is given again.
  const auto clickUntil = [&](int index, const QString& title) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      clickButton(index);
      if (played.WaitForWindow(title, 8000)) return true;
    }
    return false;
  };
  EXPECT_TRUE(clickUntil(5, "Autorun Corvale")) << "no message box";
  // A restart gets rid of the message box before the sub-menu button is tried.
  played.StopAutorun();
  ASSERT_TRUE(played.StartAutorun("Disc Menu"));
  EXPECT_TRUE(clickUntil(4, "Sub Menu")) << "the sub-menu did not open";
  played.StopAutorun();
}

// Answers the next "Button Properties": act sees the loaded dialog and says whether to press
// OK (else Cancel).
void WhenButtonDialog(const std::function<bool(TfrmPropertiesCls&)>& act, bool* answered) {
  // Like the first test's handler, it waits until the dialog has loaded before acting.
  WhenModal<TfrmPropertiesCls>([act, answered](TfrmPropertiesCls& dialog) {
    if (!dialog.Loaded()) return false;
    *answered = true;
    if (act(dialog)) {
      dialog.cmdOK_Click();
    } else {
      dialog.cmdCancel_Click();
    }
    // OK and Cancel must both close the dialog.
    EXPECT_FALSE(dialog.isVisible());
    return true;
  });
}

// What each step's dialog shows when it opens, what the author does in it, and the kind the
// step leaves in the menu.
struct DefaultsStep {
  const char* what;
  bool insert;           // Insert Button, else Object Properties on button 1
  int shownKind;         // the kind the dialog opens with
  QString shownCaption;  // a text button's caption as the dialog shows it ("" not checked)
  int shownWidth;        // the caption's size as shown (0 not checked)
  int shownHeight;
  std::function<bool(TfrmPropertiesCls&)> act;  // true: OK
};

TEST_F(CanvasButtonsTest, InsertButtonFollowsTheDefaultsForNewButtons) {
  StartWindow();
  window->show();
  ASSERT_TRUE(window->OpenMenuFile("main.mnu", disc.Folder()));
  editor::DocumentSlot& slot = *window->documents().Slot(window->currentSlot());
  // Makes a 150×40 text button captioned "Play" the default, then gives this button alone a width
  // of 120, which the last checks expect on object 2.
  const auto makeTextDefault = [](TfrmPropertiesCls& d) {
    d.SetKind(2);
    d.RichEditor()->selectAll();
    QTest::keyClicks(d.RichEditor(), "Play");
    d.TextWidthSlider()->setValue(150);
    d.TextHeightSlider()->setValue(40);
    d.SetAsDefault_Click();
    d.TextWidthSlider()->setValue(120);  // after "Set as Default": this button's own size
    return true;
  };
  // The steps run in order, and each step's shown values come from what earlier steps left as the
  // defaults.
  const std::vector<DefaultsStep> steps = {
      {"a Windows button", true, 0, "", 0, 0,
       [](TfrmPropertiesCls& d) {
         d.SetKind(1);
         return true;
       }},
      {"the next one is a Windows button too", true, 1, "", 97, 25, makeTextDefault},
      {"a text button as set as default", true, 2, "Play", 150, 40,
       [](TfrmPropertiesCls&) { return true; }},
      {"Set as Default acts even when cancelled", true, 2, "Play", 150, 40,
       [](TfrmPropertiesCls& d) {
         d.RichEditor()->selectAll();
         QTest::keyClicks(d.RichEditor(), "Stop");
         d.TextWidthSlider()->setValue(90);
         d.SetAsDefault_Click();
         return false;
       }},
      {"OK on a Windows button: the next one is graphical", false, 1, "", 0, 0,
       [](TfrmPropertiesCls&) { return true; }},
      {"graphical, cancelled", true, 0, "", 0, 0, [](TfrmPropertiesCls&) { return false; }},
  };
  for (const DefaultsStep& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = slot.menu.objectCount;
    bool answered = false;
    WhenButtonDialog(
        [&step](TfrmPropertiesCls& d) {
          EXPECT_TRUE(d.KindButton(step.shownKind)->isChecked());
          if (!step.shownCaption.isEmpty()) {
            EXPECT_EQ(d.RichEditor()->toPlainText(), step.shownCaption);
          }
          if (step.shownWidth > 0) {
            EXPECT_EQ(d.TextWidthSlider()->value(), step.shownWidth);
            EXPECT_EQ(d.TextHeightSlider()->value(), step.shownHeight);
          }
          return step.act(d);
        },
        &answered);
    // The one edit step opens the dialog for button 1 with a right click instead of Insert Button.
    if (step.insert) {
      Trigger("mnuInsertBtn");
    } else {
      QTest::mouseClick(window->CanvasOf(window->currentSlot())->ShownControl(1), Qt::RightButton,
                        {}, QPoint(5, 5));
    }
    ASSERT_TRUE(answered);
    if (step.shownKind == 2 && step.insert) {
      // The inserted text button itself: the default caption, this dialog's size.
      const core::TZVButton& added = slot.menu.Object(slot.menu.objectCount);
      EXPECT_EQ(added.kind, 2);
      EXPECT_NE(added.caption.find("Play"), std::string::npos);
      // Only a button that was really added must carry the default size.
      if (slot.menu.objectCount > before) {
        EXPECT_EQ(added.width, 150);
        EXPECT_EQ(added.height, 40);
      }
    }
  }
  // Three buttons were added by steps 1 to 3. Steps 4 and 6 were cancelled, and step 5 edited
  // button 1.
  EXPECT_EQ(slot.menu.objectCount, 3);
  EXPECT_EQ(slot.menu.Object(1).kind, 1);
  EXPECT_EQ(slot.menu.Object(2).kind, 2);
  EXPECT_EQ(slot.menu.Object(2).width, 120);
  EXPECT_EQ(slot.menu.Object(3).kind, 2);
}

TEST_F(CanvasButtonsTest, OkPutsTheVersionBackIntoTheStatusBar) {
  core::TZVMenu menu = menus::MakeButtonMenu(2);
  menu.Object(1).command = "setup.exe";
  menu.Object(2).command = "readme.txt";
  PutFileBytes(disc.path() / "hover.mnu", menus::SaveMenuBytes(menu));
  StartWindow();
  window->show();
  ASSERT_TRUE(window->OpenMenuFile("hover.mnu", disc.Folder()));
  auto* panel0 = window->findChild<QLabel*>("StatusPanel0");
  auto* panel1 = window->findChild<QLabel*>("StatusPanel1");
  editor::MenuCanvas* canvas = window->CanvasOf(window->currentSlot());
  // The short wait lets the hover update the status bar.
  const auto hover = [&](int object) {
    QTest::mouseMove(canvas->ShownControl(object), QPoint(4, 4));
    QTest::qWait(20);
  };
  // A right click opens the dialog for the object, which is answered with OK or Cancel.
  const auto properties = [&](int object, bool ok) {
    bool answered = false;
    WhenButtonDialog([ok](TfrmPropertiesCls&) { return ok; }, &answered);
    QTest::mouseClick(canvas->ShownControl(object), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(answered);
  };
  hover(1);
  ASSERT_EQ(panel1->text(), "setup.exe");
  properties(1, false);  // Cancel leaves the panels
  EXPECT_EQ(panel0->text(), " Command: ");
  EXPECT_EQ(panel1->text(), "setup.exe");
  properties(1, true);
  EXPECT_EQ(panel0->text(), " Version: ");
  EXPECT_EQ(panel1->text(), "8.0.0.1");
  // The hover object is forgotten: the same button shows its command again.
  hover(1);
  EXPECT_EQ(panel0->text(), " Command: ");
  EXPECT_EQ(panel1->text(), "setup.exe");
}

TEST_F(CanvasButtonsTest, CaptionListsAreTheMainWindowsFormattingLists) {
  StartWindow();
  window->show();
  ASSERT_TRUE(window->OpenMenuFile("main.mnu", disc.Folder()));
  // Collects a combo box's item texts in order.
  const auto items = [](const QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
    return texts;
  };
  const QStringList fonts = items(*window->findChild<QComboBox*>("cmbTB000"));
  const QStringList sizes = items(*window->findChild<QComboBox*>("cmbTB001"));
  // More than 13 items, so index 13 exists.
  ASSERT_GT(fonts.size(), 13);
  bool answered = false;
  WhenButtonDialog(
      [&](TfrmPropertiesCls& d) {
        d.SetKind(2);
        EXPECT_EQ(items(*d.FontList()), fonts);
        EXPECT_EQ(items(*d.SizeList()), sizes);
        // The line after the popular fonts stands for the first of them.
        const int separator = fonts.indexOf(QString(12, QChar(0x2014)));
        EXPECT_EQ(separator, 13);
        d.FontList()->setCurrentIndex(separator);
        // setCurrentIndex emits no activated signal, so it is emitted here to run the dialog's
        // handler as a user's pick would.
        emit d.FontList()->activated(separator);
        EXPECT_EQ(d.FontList()->currentText(), fonts.front());
        QTextCursor all(d.RichEditor()->document());
        all.movePosition(QTextCursor::End);
        // The caption text itself must take the first font, not only the list.
        EXPECT_EQ(all.charFormat().fontFamilies().toStringList().value(0), fonts.front());
        // Cancel, so nothing is inserted.
        return false;
      },
      &answered);
  Trigger("mnuInsertBtn");
  EXPECT_TRUE(answered);
}

}  // namespace
}  // namespace corvale::testing
