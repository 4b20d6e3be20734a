/*
 * Loads menus into the player window and checks what appears: the three controls made per object,
 * their pictures and visibility, timers, placement on screen, the window's outline, switching to
 * sub-menus, and the messages for refused, damaged, expired or oversized menus. EveryKind builds
 * one object of each kind plus an exit button; Shown and Expected convert both sides to RGB32 so
 * picture comparisons ignore the stored format. The last test checks the frame-to-image conversion
 * on its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <optional>

#include "cli/large_frames.h"
#include "core/formats/regionstring.h"
#include "platform/windowshape.h"
#include "player/pictures.h"
#include "player_fixture.h"

namespace corvale::testing::player {
namespace {

using core::ImageState;
using core::ObjectKind;
using corvale::player::FrameImage;
using corvale::player::PictureBox;
using corvale::player::PngImage;

// Reads back the pixmap a picture control currently holds.
QImage Shown(const PictureBox* picture) {
  return picture->Picture().toImage().convertToFormat(QImage::Format_RGB32);
}
QImage Expected(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// One object of every kind, then an exit button.
core::TZVMenu EveryKind() {
  // Kinds 0 to 5 become objects 1 to 6, each at its grid position.
  core::TZVMenu menu = PlainMenu("Every Kind");
  for (int kind = 0; kind <= 5; ++kind) {
    AddObject(menu, GridObject(static_cast<ObjectKind>(kind), kind + 1));
  }
  core::TZVButton exit = GridObject(ObjectKind::WindowsButton, 7);
  // Object 7 has no command and exitOnClick -1, which makes it the exit button.
  exit.command.clear();
  exit.exitOnClick = -1;
  AddObject(menu, exit);
  return menu;
}

TEST(LoadMenu, ShowsEveryObjectKindAsDesigned) {
  PlayerDisc disc;
  const core::TZVMenu menu = EveryKind();
  PlayerRun run(disc.Build({{"every.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  EXPECT_TRUE(run.prompter.shown.empty());
  // The window takes the background's size, 300 x 120 points.
  EXPECT_EQ(window.size(), QSize(300, 120));
  EXPECT_EQ(window.windowTitle(), "Every Kind");
  EXPECT_EQ(window.pos(), QPoint(0, 0));  // screenPosition 1: top left corner

  for (int n = 1; n <= 7; ++n) {
    // "%.3d" pads to three digits, so object 7 gives the names WinBtn007, ImgBtn007 and KeyBtn007.
    const QString number = QString::asprintf("%.3d", n);
    ASSERT_NE(window.findChild<QPushButton*>("WinBtn" + number), nullptr) << n;
    ASSERT_NE(window.findChild<PictureBox*>("ImgBtn" + number), nullptr) << n;
    ASSERT_NE(window.findChild<QPushButton*>("KeyBtn" + number), nullptr) << n;
    // Every image control sits at its object's left and top and measures 60 x 30, whatever the
    // kind.
    EXPECT_EQ(window.ImageControl(n)->geometry(),
              QRect(menu.Object(n).left, menu.Object(n).top, 60, 30))
        << n;
  }
  // Graphical button: Up frame 0 in the image.
  EXPECT_TRUE(window.ImageControl(1)->isVisible());
  EXPECT_FALSE(window.WindowButton(1)->isVisible());
  EXPECT_EQ(Shown(window.ImageControl(1)),
            FrameImage(*menu.Object(1).frames.Get(ImageState::Up, 0)));
  EXPECT_EQ(window.ShortcutButton(1)->text(), "&B");
  // The shortcut button lies outside the window's area at (-40, -40), yet is visible so it can
  // hold the focus and take keys.
  EXPECT_EQ(window.ShortcutButton(1)->geometry(), QRect(-40, -40, 20, 20));
  EXPECT_TRUE(window.ShortcutButton(1)->isVisible());
  // Windows button: the push button with its caption; no shortcut button.
  EXPECT_TRUE(window.WindowButton(2)->isVisible());
  EXPECT_EQ(window.WindowButton(2)->text(), "&Button 2");
  EXPECT_EQ(window.WindowButton(2)->geometry(), QRect(80, 10, 60, 30));
  EXPECT_FALSE(window.ImageControl(2)->isVisible());
  EXPECT_FALSE(window.ShortcutButton(2)->isVisible());
  // Text button: its pre-rendered picture.
  EXPECT_EQ(Shown(window.ImageControl(3)), Expected(PngImage(menu.Object(3).objectImage)));
  // Placed image: frame 1, never the placeholder.
  EXPECT_EQ(Shown(window.ImageControl(4)),
            FrameImage(*menu.Object(4).frames.Get(ImageState::Up, 1)));
  // Placed text and shape: inert pictures.
  for (int n : {5, 6}) {
    EXPECT_TRUE(window.ImageControl(n)->isVisible()) << n;
    // Placed text and shapes let mouse events through, so they never become active or pressed.
    EXPECT_TRUE(window.ImageControl(n)->testAttribute(Qt::WA_TransparentForMouseEvents)) << n;
    EXPECT_FALSE(window.ShortcutButton(n)->isVisible()) << n;
    EXPECT_FALSE(window.WindowButton(n)->isVisible()) << n;
    EXPECT_EQ(Shown(window.ImageControl(n)), Expected(PngImage(menu.Object(n).objectImage))) << n;
  }
  // Without a see-through colour the first menu gets no window shape at all.
  EXPECT_FALSE(window.RegionApplied());
  EXPECT_TRUE(window.mask().isEmpty());
  // This menu's Timer3 runs at 100 ms and Timer4 is stopped; menu 10 in the next test sets 120 ms
  // and starts Timer4 at 160 ms.
  EXPECT_EQ(window.findChild<QTimer*>("Timer3")->interval(), 100);
  EXPECT_FALSE(window.findChild<QTimer*>("Timer4")->isActive());
  EXPECT_TRUE(window.findChild<QTimer*>("Timer1")->isActive());
}

TEST(LoadMenu, ReadsSettingsIntoTheFixedControls) {
  PlayerDisc disc;
  core::TZVMenu menu = menus::MakeMenu(10);  // see-through bright green, animated caption
  menu.screenPosition = 4;
  menu.showDate = 1;
  menu.defaultButton = 0;
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  const QRect screen = window.screen()->geometry();
  // screenPosition 4 puts the 64 x 48 window in the bottom right corner: on a 1920 x 1080 screen
  // it starts at (1856, 1032).
  EXPECT_EQ(window.geometry(), QRect(screen.width() - 64, screen.height() - 48, 64, 48));
  auto* time = window.findChild<QLabel*>("lblTime");
  auto* date = window.findChild<QLabel*>("lblDate");
  EXPECT_TRUE(time->isVisible());
  EXPECT_TRUE(date->isVisible());
  EXPECT_EQ(time->pos(), QPoint(11, 12));
  EXPECT_EQ(date->pos(), QPoint(13, 14));
  EXPECT_EQ(time->palette().color(QPalette::WindowText), QColor(255, 128, 7));
  // The clock is drawn in that colour, not just told it.
  const QImage drawn = time->grab().toImage();
  int inClockColour = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      // Counts opaque pixels near (255, 128, 7): red above 200, green between 90 and 170, blue
      // below 60, allowing for antialiased edges.
      if (c.alpha() > 200 && c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60) {
        ++inClockColour;
      }
    }
  }
  EXPECT_GT(inClockColour, 5);
  EXPECT_TRUE(time->font().bold());
  EXPECT_TRUE(date->font().italic());
  EXPECT_FALSE(time->text().isEmpty());
  EXPECT_EQ(window.findChild<PictureBox*>("AccessoryArea")->geometry(), QRect(300, 20, 120, 80));
  EXPECT_EQ(window.findChild<QTimer*>("Timer3")->interval(), 120);
  EXPECT_TRUE(window.findChild<QTimer*>("Timer4")->isActive());
  EXPECT_EQ(window.findChild<QTimer*>("Timer4")->interval(), 160);
  // The outline: the background's pixels without the see-through ones.
  const QRegion expected =
      platform::RegionFromShape(core::ParseRegionString(run.window->Menu().regionString));
  // A non-empty region keeps the xored check below from passing on two empty regions.
  EXPECT_FALSE(expected.isEmpty());
  // The xor of two regions is empty only when they cover the same pixels.
  EXPECT_TRUE(window.mask().xored(expected).isEmpty());
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(window.mask().contains(QPoint(32, 24)));
}

TEST(LoadMenu, RefusesMenusOfVersionSeven) {
  PlayerDisc disc;
  PlayerRun run(disc.Build({{"old.mnu", menus::OldMenuBytes(7)}}));
  ASSERT_TRUE(run.window->Form_Load());
  // Exactly one message, then the window is never shown.
  ASSERT_EQ(run.prompter.shown.size(), 1u);
  EXPECT_EQ(run.prompter.shown[0].text,
            "Application Terminating\r\rInternal menu is not an Autorun Corvale Version 8 "
            "menu.\rYou must save your menu in the Version 8 Menu Editor\rbefore compiling into "
            "your Autorun Executable.");
  EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Information);
  EXPECT_EQ(run.prompter.shown[0].caption, "Autorun Corvale");
  EXPECT_FALSE(run.window->isVisible());
  auto* timer2 = run.window->findChild<QTimer*>("Timer2");
  // Timer2 runs at 600 ms after the refusal, and the run ends later rather than inside Form_Load.
  EXPECT_TRUE(timer2->isActive());
  EXPECT_EQ(timer2->interval(), 600);
  EXPECT_TRUE(WaitUntil([&] { return run.ended == 1; }));
}

TEST(LoadMenu, ASubMenuWithFewerObjectsLeavesNoStaleControls) {
  PlayerDisc disc;
  core::TZVMenu main = EveryKind();
  // Mixed case in the command still finds sub.mnu, and the current menu name is reported in lower
  // case.
  main.Object(1).command = "Sub.MNU";
  core::TZVMenu sub = ButtonMenu("Sub", 1);
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(main)}, {"sub.mnu", MenuBytes(sub)}}));
  ASSERT_TRUE(run.window->Form_Load());
  run.sounds.played.clear();
  run.window->LaunchButton(1);
  // Controls of the old menu that are still awaiting deletion are removed before the children are
  // counted.
  FlushDeletes();
  TfrmMenuCls& window = *run.window;
  EXPECT_EQ(window.Menu().title, "Sub");
  EXPECT_EQ(window.CurrentMenuName(), "sub.mnu");
  EXPECT_TRUE(window.isVisible());
  for (const char* prefix : {"WinBtn", "ImgBtn", "KeyBtn"}) {
    QStringList names;
    for (QWidget* child : window.findChildren<QWidget*>()) {
      if (child->objectName().startsWith(prefix)) names << child->objectName();
    }
    names.sort();
    // The sub-menu has two objects, its button and its exit button, so exactly 001 and 002 remain
    // of each prefix.
    EXPECT_EQ(names, (QStringList{QString(prefix) + "001", QString(prefix) + "002"})) << prefix;
  }
  EXPECT_EQ(window.ImageControl(3), nullptr);
  // The click, then the change sound.
  EXPECT_EQ(run.sounds.played, (std::vector<std::string>{"builtin:3", "builtin:4"}));
  EXPECT_TRUE(run.launches.empty());
}

// A click whose release is already queued when its press arrives (the player was busy): the
// release opens the sub-menu while the press is still being delivered to the old button. The
// old button must outlive that delivery, and the press must not reach the new menu.
TEST(LoadMenu, AQuickClickThatOpensASubMenuPressesNothingThere) {
  PlayerDisc disc;
  core::TZVMenu main = ButtonMenu("Main", 2);
  main.Object(1).command = "sub.mnu";
  // The sub-menu's first button lies under the pointer, where the main menu's was.
  PlayerRun run(
      disc.Build({{"main.mnu", MenuBytes(main)}, {"sub.mnu", MenuBytes(ButtonMenu("Sub", 2))}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  // The QPointer turns null once the old button is destroyed, which the last check waits for.
  QPointer<PictureBox> pressed = window.ImageControl(1);
  const QPoint inside(30, 15);
  const QPoint global = pressed->mapToGlobal(inside);
  bool delivering = false;
  bool deletedWhileDelivering = false;
  // Records whether the old button was destroyed while the press was still inside sendEvent.
  QObject::connect(pressed, &QObject::destroyed, [&] { deletedWhileDelivering = delivering; });

  // The release is posted, so it waits in the queue, while the press is sent directly.
  QCoreApplication::postEvent(pressed, new QMouseEvent(QEvent::MouseButtonRelease, inside, global,
                                                       Qt::LeftButton, Qt::NoButton, {}));
  QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton, {});
  delivering = true;
  QApplication::sendEvent(pressed, &press);
  delivering = false;

  EXPECT_FALSE(deletedWhileDelivering);
  EXPECT_EQ(window.Menu().title, "Sub");
  // The new button under the pointer was never pressed.
  EXPECT_NE(window.ImageControl(1)->Tag(), static_cast<int>(core::ImageState::Down));
  // The control under the pointer is a new one, not the button that got the press.
  EXPECT_NE(window.ImageControl(1), pressed);
  // Once the events are done, the old button goes.
  EXPECT_TRUE(WaitUntil([&] { return pressed.isNull(); }));
}

TEST(LoadMenu, ReportsAMenuCommandThePackageDoesNotHold) {
  PlayerDisc disc;
  core::TZVMenu main = ButtonMenu("Main", 2);
  main.Object(2).command = "None.mnu";
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(main)}}));
  ASSERT_TRUE(run.window->Form_Load());
  run.window->LaunchButton(2);
  // The message gives the command in lower case, and the current menu stays as it was.
  EXPECT_EQ(run.prompter.Texts(), (std::vector<std::string>{"Could not find menu:\rnone.mnu"}));
  EXPECT_EQ(run.window->Menu().title, "Main");
  EXPECT_TRUE(run.window->isVisible());
}

TEST(LoadMenu, ShapesTheWindowOnlyOnceASeeThroughMenuWasShown) {
  PlayerDisc disc;
  core::TZVMenu plain = ButtonMenu("Plain", 1);
  plain.Object(1).command = "shaped.mnu";
  core::TZVMenu shaped = menus::MakeMenu(10);
  shaped.defaultButton = 0;
  // The shaped menu keeps one windows button at (2, 2) whose command leads back to the plain menu.
  shaped.SetObjectCount(1);
  shaped.Object(1) = GridObject(ObjectKind::WindowsButton, 1);
  shaped.Object(1).command = "plain.mnu";
  shaped.Object(1).left = 2;
  shaped.Object(1).top = 2;
  PlayerRun run(disc.Build({{"plain.mnu", MenuBytes(plain)}, {"shaped.mnu", MenuBytes(shaped)}}));
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_TRUE(run.window->mask().isEmpty());
  run.window->LaunchButton(1);
  EXPECT_EQ(run.window->Menu().title, "Test Menu");
  EXPECT_TRUE(run.window->RegionApplied());
  EXPECT_FALSE(run.window->mask().contains(QPoint(0, 0)));
  run.window->LaunchButton(1);
  EXPECT_EQ(run.window->Menu().title, "Plain");
  // Back on the plain menu the mask is the whole 300 x 120 rectangle, not left empty as before any
  // shaped menu.
  EXPECT_TRUE(run.window->mask().xored(QRegion(0, 0, 300, 120)).isEmpty());
}

TEST(LoadMenu, ActivatesTheDefaultButton) {
  for (const int defaultButton : {0, 2}) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 3);
    menu.defaultButton = defaultButton;
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    ASSERT_TRUE(run.window->Form_Load());
    // defaultButton 0 means no object starts active.
    EXPECT_EQ(run.window->ActiveObject(), defaultButton);
    // The window coming to the front hands the focus to a control: that activates nothing.
    QFocusEvent toFront(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // A focus arriving with ActiveWindowFocusReason does not activate the control that receives
    // it.
    QApplication::sendEvent(run.window->ShortcutButton(1), &toFront);
    EXPECT_EQ(run.window->ActiveObject(), defaultButton);
    if (defaultButton == 0) {
      // With no default button only the start sound plays and object 1 stays Up.
      EXPECT_EQ(run.sounds.played, (std::vector<std::string>{"builtin:1"}));
      EXPECT_EQ(run.window->ImageControl(1)->Tag(), static_cast<int>(ImageState::Up));
      continue;
    }
    // Its select sound, then the start sound; the keyboard starts there.
    EXPECT_EQ(run.sounds.played, (std::vector<std::string>{"builtin:2", "builtin:1"}));
    EXPECT_EQ(run.window->focusWidget(), run.window->ShortcutButton(2));
    EXPECT_EQ(run.window->ImageControl(2)->Tag(), static_cast<int>(ImageState::Active));
    EXPECT_EQ(Shown(run.window->ImageControl(2)),
              FrameImage(*menu.Object(2).frames.Get(ImageState::Active, 0)));
    // Moving there with the keyboard does.
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    // A TabFocusReason focus does activate the object that receives it.
    QApplication::sendEvent(run.window->ShortcutButton(1), &tab);
    EXPECT_EQ(run.window->ActiveObject(), 1);
  }
}

TEST(LoadMenu, ShowsTheExpiryNoticeOnceTheDateHasPassed) {
  struct Case {
    const char* year;
    const char* message;
    bool shown;
  };
  // The notice shows only for a past year with a non-empty message; a future year, an empty
  // message or an empty year show nothing.
  for (const Case& c : {Case{"2001", "Expired!", true}, Case{"2999", "Expired!", false},
                        Case{"2001", "", false}, Case{"", "Expired!", false}}) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 1);
    menu.expiryYear = c.year;
    menu.expiryMessage = c.message;
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    ASSERT_TRUE(run.window->Form_Load());
    if (!c.shown) {
      EXPECT_TRUE(run.prompter.shown.empty()) << c.year << c.message;
      continue;
    }
    ASSERT_EQ(run.prompter.shown.size(), 1u);
    EXPECT_EQ(run.prompter.shown[0].text, "Expired!");
    EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Information);
    EXPECT_EQ(run.prompter.shown[0].caption, "Expiration Information");
    EXPECT_TRUE(run.window->isVisible());
  }
}

TEST(LoadMenu, ShowsWhatWasReadBeforeDamagedPictureData) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 2);
  std::vector<std::uint8_t> bytes = MenuBytes(menu);
  // Each record's position is a byte offset into the menu data, so it can be overwritten in place.
  const auto records = menus::ImageRecords(bytes, false, false);
  ASSERT_GE(records.size(), 2u);
  // The last picture's record gets a tag no field has.
  bytes[static_cast<std::size_t>(records.back().position)] = 0x09;
  PlayerRun run(disc.Build({{"main.mnu", bytes}}));
  ASSERT_TRUE(run.window->Form_Load());
  ASSERT_EQ(run.prompter.shown.size(), 1u);
  // A warning, not a refusal: the objects read so far are shown, and Timer2, which ends the
  // refused run in the version test, stays stopped.
  EXPECT_EQ(run.prompter.shown[0].text, "Error loading binary menu data.");
  EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Warning);
  EXPECT_EQ(run.prompter.shown[0].caption, "Main");  // no caption of its own: the menu's title
  EXPECT_TRUE(run.window->isVisible());
  EXPECT_EQ(run.window->size(), QSize(300, 120));
  EXPECT_NE(run.window->ImageControl(2), nullptr);
  EXPECT_FALSE(run.window->findChild<QTimer*>("Timer2")->isActive());
}

// A menu whose frame records claim pictures beyond the memory a menu may use is refused with
// the reason, before any of them is inflated; the same when the start menu was read ahead.
TEST(LoadMenu, PicturesBeyondTheBudgetAreRefusedWithTheReason) {
  PlayerDisc disc;
  // Five frames of 8192 x 8192: 1.25 GB decoded.
  const std::vector<std::uint8_t> bytes = testing::cli::LargeFrameMenuBytes(5);
  const fs::path player = disc.Build({{"main.mnu", bytes}});
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead);
    std::optional<corvale::player::MenuPreload> preload;
    // Reading ahead starts from the player file before the run exists; the run then takes a
    // pointer to that preload.
    if (readAhead) preload.emplace(player, "");
    PlayerRun run(player, {}, {}, readAhead ? &*preload : nullptr);
    run.window->Form_Load();
    EXPECT_TRUE(WaitUntil([&] { return run.ended == 1; }));
    ASSERT_EQ(run.prompter.shown.size(), 1u);
    // rfind at position 0 returns 0 only when the text starts with that phrase.
    EXPECT_EQ(run.prompter.shown[0].text.rfind("The pictures of this menu would need ", 0), 0u)
        << run.prompter.shown[0].text;
    EXPECT_NE(run.prompter.shown[0].text.find("more than the 1024 MB"), std::string::npos);
    EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Error);
    // The menu is refused in both cases: an error message, and the window never shown.
    EXPECT_FALSE(run.window->isVisible());
  }
}

TEST(Pictures, FramesKeepTheirPixelsAndShowPixelForPixel) {
  core::Bitmap frame(3, 2);
  // The fourth byte is dropped in the image: the pixel reads as opaque red.
  frame.At(0, 0) = core::PixelValue(255, 0, 0, 0x7F);  // the fourth byte means nothing on screen
  frame.At(2, 1) = core::PixelValue(1, 2, 3);
  const QImage image = corvale::player::FrameImage(frame);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(2, 1), qRgb(1, 2, 3));
  // A pixel never set reads as black.
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
  // On a screen of two device pixels per unit the picture takes half the units.
  const QPixmap pixmap = corvale::player::ScreenPixmap(image, 2.0);
  // Pixel count is unchanged, 3 x 2; only the device-independent size halves to 1.5 x 1.0.
  EXPECT_EQ(pixmap.size(), QSize(3, 2));
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(1.5, 1.0));
  // An empty bitmap yields a null image rather than a zero-size one.
  EXPECT_TRUE(corvale::player::FrameImage(core::Bitmap()).isNull());
}

}  // namespace
}  // namespace corvale::testing::player
