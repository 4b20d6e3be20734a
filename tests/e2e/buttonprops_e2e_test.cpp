// Buttons made on the framed editor's canvas under Xvfb and openbox with real keys and clicks:
// Add Button, then Button Properties (AutoFill from a folder, animation, shortcut, the Command
// Wizard, a viewer, position, default button) for a program on the disc, a message and a
// sub-menu; saved and read back with `corvale info`; a second opening cancelled leaves the
// file as it was; the autorun built with `corvale build`, played on the same server and its
// buttons clicked.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/bitmap.h"
#include "e2e/editor_walk.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::e2e {
namespace {

constexpr const char* kPropertiesTitle = "Button Properties";
constexpr const char* kWizardTitle = "Button Command Wizard";

struct ButtonCase {
  int action;           // the wizard's choice, counted from "Open a document (or file)."
  fs::path browse;      // chosen with Browse... in that file dialog
  QString message;      // typed for "Show a message to the user."
  QPoint place;         // left, top
  std::string command;  // as `corvale info` shows it
};

class ButtonPropertiesWalk : public EditorWalk {
 protected:
  fs::path Disc() const { return MenuFolder(); }
  fs::path Marker() const { return Disc() / "ran.txt"; }

  void MakeDisc() {
    for (const auto& [name, shade] :
         std::vector<std::pair<const char*, int>>{{"btn_u.png", 40},
                                                  {"btn_a.png", 80},
                                                  {"btn_d.png", 120},
                                                  {"btn_u1.png", 160},
                                                  {"btn_u2.png", 200}}) {
      QImage image(70, 30, QImage::Format_RGB32);
      image.fill(qRgb(shade, 255 - shade, 90));
      ASSERT_TRUE(image.save(SandboxHome::Arg(Disc() / name)));
    }
    const std::string script = "#!/bin/sh\necho ran > '" + Marker().string() + "'\n";
    PutFileBytes(Disc() / "run.sh", {script.begin(), script.end()});
    fs::permissions(Disc() / "run.sh", fs::perms::owner_all, fs::perm_options::add);
    core::TZVMenu main = menus::MakeMenu(0);
    main.title = "Disc Menu";
    main.screenPosition = 1;
    main.animateCaption = 0;
    main.defaultButton = 0;
    main.transparentColour = 0;
    main.objects[0].frames.Set(core::ImageState::Up, 0, menus::NoisyPicture(400, 140, 9));
    PutFileBytes(Disc() / "main.mnu", menus::SaveMenuBytes(main));
    core::TZVMenu sub = main;
    sub.title = "Sub Menu";
    PutFileBytes(Disc() / "sub.mnu", menus::SaveMenuBytes(sub));
  }

  // Object > Add Button and its properties, every choice with keys and the file dialogs typed
  // into. The dialog's focus order: the tab bar, the button type, the Appearance page; a page
  // is chosen on the tab bar with the arrow keys.
  void InsertButton(const ButtonCase& c, bool first) {
    Activate(mainWindow_);
    Keys("alt+b Down Return");
    ASSERT_NE(Focus(kPropertiesTitle), 0u);
    // From the image state's box: the frame, Help Topics, the tab bar, the button type.
    Keys("Tab Tab Tab Tab");
    // AutoFill, from btn_u.png: up, active, down and two up frames.
    Keys("Tab space");
    AnswerFileDialog("Open Image...", Disc() / "btn_u.png");
    AnswerMessage({kPropertiesTitle});  // what AutoFill loaded
    if (HasFatalFailure()) return;
    Focus(kPropertiesTitle);
    if (first) {
      Keys("Tab Home Down Down Down");  // Image Animation: Scroll Up Continuously
      Keys("Tab");
      Type("G");  // Keyboard Shortcut: ALT + G
      Shot("buttonprops-01-appearance");
      Keys("shift+Tab shift+Tab shift+Tab shift+Tab");
    } else {
      Keys("shift+Tab shift+Tab");
    }
    // Execution: the Command Wizard.
    Keys("Right Tab Tab Tab space");
    ASSERT_NE(Focus(kWizardTitle), 0u);
    QString downs;
    for (int i = 0; i < c.action; ++i) downs += (downs.isEmpty() ? "" : " ") + QString("Down");
    if (!downs.isEmpty()) Keys(downs);
    Keys("alt+n");
    if (c.action != 4) Keys("alt+n");  // the menu stays on screen (a sub-menu has no such page)
    // Each step gives the keyboard to its first control: the target's box, the message's.
    if (!c.browse.empty()) {
      Keys("Tab space");  // Browse...
      AnswerFileDialog(c.action == 4 ? "Open Target Menu" : "Open Target Application", c.browse);
      Focus(kWizardTitle);
    } else {
      Type(c.message);
    }
    Shot("buttonprops-02-wizard-" + std::to_string(c.action));
    Keys("alt+f");                                                       // Finish
    if (c.action == 1) AnswerMessage({kPropertiesTitle, kWizardTitle});  // filled out for you
    ASSERT_TRUE(WindowGone(kWizardTitle));
    Focus(kPropertiesTitle);
    // From the Command Wizard's button back to the tab bar. The Description page takes the
    // keyboard into its text when shown, so the later pages are reached the other way round:
    // Ctrl+Shift+Tab from Appearance goes round to Position, then Viewer.
    Keys("shift+Tab shift+Tab shift+Tab Left ctrl+shift+Tab ctrl+shift+Tab");
    if (first) Keys("Tab space shift+Tab");  // Viewer: this file requires a specific viewer
    // Position: left, top, width, height; the first is the default button.
    Keys("ctrl+Tab");
    Keys("Tab ctrl+a");
    Type(QString::number(c.place.x()));
    Keys("Tab ctrl+a");
    Type(QString::number(c.place.y()));
    Keys("Tab ctrl+a");
    Type("70");
    Keys("Tab ctrl+a");
    Type("30");
    if (first) Keys("Tab Tab space");
    Shot("buttonprops-03-position-" + std::to_string(c.action));
    Keys("alt+o");
    // Frames without animation: asked whether to go back and change it, answered No.
    if (!first) AnswerMessage({kPropertiesTitle}, "alt+n");
    if (!WindowGone(kPropertiesTitle)) {
      Shot("buttonprops-stayed-open");
      FAIL() << "Button Properties stayed open";
    }
  }

  // Where the menu's background is on the screen: a run of its top row right of the buttons.
  std::optional<QPoint> FindCanvas() {
    const QImage screen = Screen();
    const core::Bitmap background = menus::NoisyPicture(400, 140, 9);
    constexpr int kFrom = 300;
    for (int y = 0; y < screen.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
      for (int x = 0; x + 16 < screen.width(); ++x) {
        bool same = true;
        for (int i = 0; i < 16 && same; ++i) {
          same = (row[x + i] & 0xFFFFFFu) == (background.At(kFrom + i, 0) & 0xFFFFFFu);
        }
        if (same) return QPoint(x - kFrom, y);
      }
    }
    return std::nullopt;
  }

  // Ctrl+S; the menu has no exit button, which the editor notes on saving.
  void Save() {
    Activate(mainWindow_);
    Keys("ctrl+s");
    AnswerMessage();
    Pause(500);
  }
};

TEST_F(ButtonPropertiesWalk, ButtonsMadeInTheDialogAreSavedAndRunInThePlayedAutorun) {
  MakeDisc();
  if (HasFatalFailure()) return;
  const fs::path saved = Disc() / "main.mnu";
  StartEditor({SandboxHome::Arg(saved)});
  if (HasFatalFailure()) return;
  const std::vector<ButtonCase> cases = {
      {1, Disc() / "run.sh", {}, {10, 10}, "\\run.sh"},
      {5, {}, "Hello Disc", {100, 10}, "$Hello Disc"},
      {4, Disc() / "sub.mnu", {}, {190, 10}, "sub.mnu"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("action " + std::to_string(cases[i].action));
    InsertButton(cases[i], i == 0);
    if (HasFatalFailure()) return;
  }
  Shot("buttonprops-04-canvas");
  Save();

  const QJsonObject info = Info(saved);
  EXPECT_FALSE(info["loadError"].toBool());
  EXPECT_EQ(info["menu"].toObject()["defaultButton"].toInt(), 1);
  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), 3) << QJsonDocument(info).toJson().toStdString();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("action " + std::to_string(cases[i].action));
    const QJsonObject o = objects[static_cast<int>(i)].toObject();
    EXPECT_EQ(o["command"].toString().toStdString(), cases[i].command);
    EXPECT_EQ(o["exitOnClick"].toInt(), 0);
    EXPECT_EQ(o["left"].toInt(), cases[i].place.x());
    EXPECT_EQ(o["top"].toInt(), cases[i].place.y());
    EXPECT_EQ(o["width"].toInt(), 70);
    EXPECT_EQ(o["height"].toInt(), 30);
    EXPECT_EQ(o["kind"].toInt(), 0);
  }
  const QJsonObject first = objects[0].toObject();
  EXPECT_EQ(first["animationMode"].toInt(), 3);
  EXPECT_EQ(first["shortcutKey"].toString(), "G");
  EXPECT_EQ(first["requiresViewer"].toInt(), 1);
  EXPECT_EQ(objects[1].toObject()["requiresViewer"].toInt(), 0);
  std::map<int, int> frames;
  for (const QJsonValue image : info["images"].toArray())
    ++frames[image.toObject()["object"].toInt()];
  for (int object = 1; object <= 3; ++object) {
    EXPECT_EQ(frames[object], 5) << "object " << object << ": up 0..2, active 0, down 0";
  }

  // A second opening (a right click on the second button), a changed command, Cancel: the
  // menu saves as it was, byte for byte. The button is clicked first: the canvas adds the
  // picture of a button's accessory text when it first shows it, and that is saved too.
  std::optional<QPoint> canvas;
  ASSERT_TRUE(WaitFor([&] { return (canvas = FindCanvas()).has_value(); }))
      << "the menu's background is not on the screen";
  const QPoint second = *canvas + cases[1].place + QPoint(35, 15);
  ClickAt(second);
  Save();
  const std::vector<std::uint8_t> before = FileBytes(saved);
  ClickAt(second, 3);
  ASSERT_NE(Focus(kPropertiesTitle), 0u);
  Keys("Tab Tab Tab Right Tab ctrl+a");  // Execution: the command
  Type("changed");
  Shot("buttonprops-05-cancelled");
  Keys("alt+c");
  ASSERT_TRUE(WindowGone(kPropertiesTitle));
  Save();
  EXPECT_EQ(FileBytes(saved), before) << "Cancel changed the menu";
  EXPECT_EQ(Info(saved)["objects"].toArray()[1].toObject()["command"].toString(), "$Hello Disc");

  // The autorun built from the saved menus, played on the same server: each button clicked.
  QProcess build;
  build.start(QStringLiteral(CORVALE_TOOL),
              {"build", "--system-qt", "-o", SandboxHome::Arg(Disc() / "Start"), "--template",
               QStringLiteral(CORVALE_PLAYER), SandboxHome::Arg(saved),
               SandboxHome::Arg(Disc() / "sub.mnu")});
  ASSERT_TRUE(build.waitForFinished(60000));
  ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
  CloseEditor();
  QProcessEnvironment environment = home_.Environment(display_);
  environment.insert(QStringLiteral("CORVALE_DISC_ROOT"), SandboxHome::Arg(Disc()));
  std::unique_ptr<QProcess> player;
  const auto play = [&] {
    KillIfRunning(player.get());
    player = std::make_unique<QProcess>();
    player->setProcessEnvironment(environment);
    player->setWorkingDirectory(SandboxHome::Arg(Disc()));
    player->setProcessChannelMode(QProcess::ForwardedChannels);
    player->start(SandboxHome::Arg(Disc() / "Start"), {});
    std::optional<std::vector<ShownWindow>> shown;
    const std::optional<unsigned long> window =
        WaitForWindow(display_, *player, "Disc Menu", shown);
    EXPECT_TRUE(window.has_value()) << "the autorun shows no menu: " << Titles(shown);
    Pause(300);  // mapped is not yet ready for clicks on a busy machine
    return window ? Geometry(*window).topLeft() : QPoint();
  };
  // A click a busy machine loses is given again until the condition holds.
  const auto clickUntil = [&](QPoint menu, int index, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      ClickAt(menu + cases[static_cast<std::size_t>(index)].place + QPoint(35, 15));
      if (WaitFor(done, std::chrono::seconds(8))) return true;
    }
    return false;
  };
  QPoint menu = play();
  if (HasFailure()) return;
  Shot("buttonprops-06-played");
  EXPECT_TRUE(clickUntil(menu, 0, [&] { return fs::exists(Marker()); }))
      << "the program on the disc did not run";
  std::optional<std::vector<ShownWindow>> shown;
  const auto windowShown = [&](const std::string& title) {
    return [&, title] {
      shown = VisibleWindows(display_, player->processId());
      for (const ShownWindow& window : shown.value_or(std::vector<ShownWindow>{})) {
        if (window.title == title) return true;
      }
      return false;
    };
  };
  EXPECT_TRUE(clickUntil(menu, 1, windowShown("Autorun Corvale")))
      << "no message: " << Titles(shown);
  Shot("buttonprops-07-message");
  menu = play();
  if (HasFailure()) return;
  EXPECT_TRUE(clickUntil(menu, 2, windowShown("Sub Menu"))) << "no sub-menu: " << Titles(shown);
  KillIfRunning(player.get());
}

}  // namespace
}  // namespace corvale::testing::e2e
