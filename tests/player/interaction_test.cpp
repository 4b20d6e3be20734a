/*
 * Drives a loaded player window with pointer, keyboard, wheel, focus and context-menu input and
 * checks the active object, each control's image state, the focus, the sounds played and the
 * launches recorded by the run. The Interaction fixture builds a disc holding file1.txt to
 * file5.txt and a five-button menu, loads it, waits until the window is active and clears the
 * sound list, so each test sees only the sounds its own input causes. Expectations on launches
 * compare file names only, since the disc lives under a per-run path. Two standalone tests cover a
 * menu made only of window buttons and the search window's cancel button.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>

#include "player/aboutbox.h"
#include "player/pictures.h"
#include "player/searchwindow.h"
#include "player_fixture.h"

namespace corvale::testing::player {
namespace {

using core::ImageState;
using corvale::player::PictureBox;

// The geometry is in the parent window's coordinates, so the centre can go straight to a mouseMove
// on the window.
QPoint Centre(const QWidget* control) { return control->geometry().center(); }

// Five graphical buttons (commands file1.txt ... on the disc) and the exit button 6.
class Interaction : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = ButtonMenu("Main", 5);
    // Every button's command then has a target on the disc, so launches go to disc_.Disc() /
    // "fileN.txt".
    for (int n = 1; n <= 5; ++n) disc_.PutFile("file" + std::to_string(n) + ".txt", "text");
    run_ = std::make_unique<PlayerRun>(disc_.Build({{"main.mnu", MenuBytes(menu_)}}));
    // An ASSERT in SetUp ends the test at once; nothing below works on a window that failed to
    // load.
    ASSERT_TRUE(run_->window->Form_Load());
    run_->window->activateWindow();
    // The keyboard and focus tests need the window active; without this wait key clicks could
    // reach no focused control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(run_->window.get()));
    // Loading may already have played sounds, such as the start sound, which would otherwise lead
    // every expected list.
    run_->sounds.played.clear();
  }

  TfrmMenuCls& Window() { return *run_->window; }
  // Reduces each recorded target to its file name, for example ".../file3.txt" to "file3.txt".
  std::vector<std::string> LaunchedFiles() const {
    std::vector<std::string> files;
    for (const LaunchCall& call : run_->launches) {
      files.push_back(fs::path(call.target).filename().string());
    }
    return files;
  }

  // Declared before run_, so it is destroyed after the run and the disc still exists while the run
  // is torn down.
  PlayerDisc disc_;
  core::TZVMenu menu_;
  std::unique_ptr<PlayerRun> run_;
};

TEST_F(Interaction, ThePointerActivatesOneObjectAtATime) {
  // Only object 5 gets a sound file of its own, so the list expected at the end holds the built-in
  // select sound for object 2 and this file for object 5.
  disc_.PutFile("mains5.wav", "RIFF");  // the menu's own select sound for object 5
  QTest::mouseMove(&Window(), Centre(Window().ImageControl(2)));
  EXPECT_EQ(Window().ActiveObject(), 2);
  EXPECT_EQ(Window().CurrentIndex(), 2);
  EXPECT_EQ(Window().ImageControl(2)->Tag(), static_cast<int>(ImageState::Active));
  QTest::mouseMove(&Window(), Centre(Window().ImageControl(5)));
  EXPECT_EQ(Window().ActiveObject(), 5);
  EXPECT_EQ(Window().ImageControl(2)->Tag(), static_cast<int>(ImageState::Up));
  // Leaving object 2 restores its Up frame 0; both sides are converted to RGB32 so the comparison
  // ignores the pixmap's format.
  EXPECT_EQ(corvale::player::FrameImage(*menu_.Object(2).frames.Get(ImageState::Up, 0)),
            Window().ImageControl(2)->Picture().toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(Window().ImageControl(5)->Tag(), static_cast<int>(ImageState::Active));
  // Back onto the background: 5 returns to Up without a sound.
  QTest::mouseMove(&Window(), QPoint(290, 110));
  // -1 stands for no active object; leaving a button for the background plays nothing.
  EXPECT_EQ(Window().ActiveObject(), -1);
  EXPECT_EQ(Window().ImageControl(5)->Tag(), static_cast<int>(ImageState::Up));
  EXPECT_EQ(run_->sounds.played, (std::vector<std::string>{"builtin:2", "file:mains5.wav"}));
  EXPECT_TRUE(run_->launches.empty());
}

TEST_F(Interaction, ARunsOnlyWhenReleasedInsideTheButton) {
  PictureBox* image = Window().ImageControl(1);
  // The centre of a 60 x 30 button in the button's own coordinates.
  const QPoint inside(30, 15);
  QTest::mouseMove(&Window(), Centre(image));
  QTest::mousePress(image, Qt::LeftButton, {}, inside);
  // The press alone changes the picture to the Down frame; nothing runs until the release.
  EXPECT_EQ(image->Tag(), static_cast<int>(ImageState::Down));
  EXPECT_EQ(corvale::player::FrameImage(*menu_.Object(1).frames.Get(ImageState::Down, 0)),
            image->Picture().toImage().convertToFormat(QImage::Format_RGB32));
  // Released outside (and on the edge, which is not inside): Active again, nothing runs.
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(200, 15));
  // A release outside the button sends it back to Active, not to Up, because the pointer is still
  // tracked on it.
  EXPECT_EQ(image->Tag(), static_cast<int>(ImageState::Active));
  QTest::mousePress(image, Qt::LeftButton, {}, inside);
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(0, 15));
  EXPECT_TRUE(run_->launches.empty());

  // Press and release both inside: exactly one launch, with the verb "open" and the full disc path
  // of file1.txt.
  QTest::mousePress(image, Qt::LeftButton, {}, inside);
  QTest::mouseRelease(image, Qt::LeftButton, {}, inside);
  ASSERT_EQ(run_->launches.size(), 1u);
  EXPECT_EQ(run_->launches[0].verb, "open");
  EXPECT_EQ(fs::path(run_->launches[0].target), disc_.Disc() / "file1.txt");
  EXPECT_EQ(image->Tag(), static_cast<int>(ImageState::Active));
  // The window stays visible after a successful launch with this menu's settings.
  EXPECT_TRUE(Window().isVisible());
}

// Clicking into an inactive window hands the focus back to a shortcut button between the
// pointer's arrival and the release; the click still belongs to the button pressed.
TEST_F(Interaction, FocusArrivingWithTheWindowDoesNotRedirectAClick) {
  PictureBox* image = Window().ImageControl(3);
  QTest::mouseMove(&Window(), Centre(image));
  // Hovering must first make object 3 current, so the focus event below tries to move it to object
  // 1.
  ASSERT_EQ(Window().CurrentIndex(), 3);
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(30, 15));
  QFocusEvent focusBack(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(Window().ShortcutButton(1), &focusBack);
  QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(30, 15));
  // Only file3.txt ran: the focus arriving on shortcut button 1 between press and release did not
  // retarget the click.
  EXPECT_EQ(LaunchedFiles(), std::vector<std::string>{"file3.txt"});
  // Leave the pointer on the background: Qt drops a move to the position it already has, which
  // would hide the next window's first hover at the same place.
  QTest::mouseMove(&Window(), QPoint(290, 110));
}

TEST_F(Interaction, ArrowKeysWalkTheObjectsAndWrap) {
  Window().ShortcutButton(2)->setFocus();
  EXPECT_EQ(Window().CurrentIndex(), 2);
  EXPECT_EQ(Window().ActiveObject(), 2);
  // Right moves forward one object; Left and Up move back, so from 3 the next two keys land on 1.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_TRUE(Window().ShortcutButton(3)->hasFocus());
  EXPECT_EQ(Window().ActiveObject(), 3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_TRUE(Window().ShortcutButton(1)->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  // Before object 1 comes the last object, the exit button, a windows button.
  EXPECT_EQ(Window().CurrentIndex(), 6);
  EXPECT_TRUE(Window().WindowButton(6)->hasFocus());
  EXPECT_EQ(Window().ActiveObject(), 6);
  // Down from the last object wraps forward to object 1 and its shortcut button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(Window().CurrentIndex(), 1);
  EXPECT_TRUE(Window().ShortcutButton(1)->hasFocus());
  EXPECT_TRUE(run_->launches.empty());
}

TEST_F(Interaction, EnterDigitsAndAltShortcutsRunCommands) {
  Window().ShortcutButton(2)->setFocus();
  // Return on the focused shortcut button runs that object's command and leaves its image Active.
  QTest::keyClick(Window().ShortcutButton(2), Qt::Key_Return);
  EXPECT_EQ(LaunchedFiles(), (std::vector<std::string>{"file2.txt"}));
  EXPECT_EQ(Window().ImageControl(2)->Tag(), static_cast<int>(ImageState::Active));
  // A digit moves the focus to that object and runs the one that had the key.
  QTest::keyClick(Window().ShortcutButton(2), Qt::Key_4);
  EXPECT_TRUE(Window().ShortcutButton(4)->hasFocus());
  EXPECT_EQ(LaunchedFiles(), (std::vector<std::string>{"file2.txt", "file2.txt"}));
  // Object 3's shortcut key is D.
  ASSERT_EQ(Window().ShortcutButton(3)->text(), "&D");
  // Alt+D goes to the window, not to a button; the launch is waited for rather than checked at
  // once.
  QTest::keyClick(&Window(), Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(WaitUntil([&] { return run_->launches.size() == 3; }));
  EXPECT_EQ(LaunchedFiles().back(), "file3.txt");
  // The Alt shortcut also makes object 3 the current one.
  EXPECT_EQ(Window().CurrentIndex(), 3);
}

TEST_F(Interaction, TheWheelMovesThroughTheObjects) {
  // Sends a vertical wheel event at a background point, so no object lies under it; one notch is
  // 120.
  const auto wheel = [&](int delta) {
    const QPointF at(290, 110);
    QWheelEvent event(at, Window().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&Window(), &event);
  };
  Window().ShortcutButton(1)->setFocus();
  // A positive delta moves back through the objects and wraps from the first to the last, the exit
  // button.
  wheel(120);  // up from the first object: the last
  EXPECT_EQ(Window().CurrentIndex(), 6);
  EXPECT_TRUE(Window().WindowButton(6)->hasFocus());
  // A negative delta moves forward, wrapping from object 6 to object 1, then on to 2.
  wheel(-120);
  EXPECT_EQ(Window().CurrentIndex(), 1);
  EXPECT_TRUE(Window().ShortcutButton(1)->hasFocus());
  wheel(-120);
  EXPECT_EQ(Window().CurrentIndex(), 2);
}

TEST_F(Interaction, TheExitButtonEndsTheRun) {
  // Button 6 is the exit button of ButtonMenu("Main", 5).
  QTest::mouseClick(Window().WindowButton(6), Qt::LeftButton);
  // The end of the run is waited for, so it may follow the click only after events are processed.
  EXPECT_TRUE(WaitUntil([&] { return run_->ended == 1; }));
  EXPECT_FALSE(Window().isVisible());
  EXPECT_TRUE(run_->launches.empty());
  // The click sound of the empty command, then the exit sound as the window closes.
  EXPECT_EQ(run_->sounds.played.back(), "builtin:5");
  EXPECT_NE(std::find(run_->sounds.played.begin(), run_->sounds.played.end(), "builtin:3"),
            run_->sounds.played.end());
}

TEST_F(Interaction, ClosingTheWindowFromOutsideEndsTheRun) {
  // Closing without the exit button still ends the run once and plays only the exit sound, with no
  // click sound.
  Window().close();
  EXPECT_EQ(run_->ended, 1);
  EXPECT_EQ(run_->sounds.played, (std::vector<std::string>{"builtin:5"}));
}

TEST_F(Interaction, DraggingTheBackgroundMovesTheWindow) {
  // Through the window system, so that the background keeps the pointer while it is pressed.
  QWindow* handle = Window().windowHandle();
  const QPoint start = Window().pos();
  QTest::mouseMove(handle, QPoint(250, 100));
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(250, 100));
  // While the background is pressed, a move of (10, 5) moves the window by the same offset.
  QTest::mouseMove(handle, QPoint(260, 105));
  EXPECT_EQ(Window().pos(), start + QPoint(10, 5));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(250, 100));
  const QPoint dropped = Window().pos();
  // After the release, moving the pointer no longer drags, and the background point activates no
  // object.
  QTest::mouseMove(handle, QPoint(270, 90));
  EXPECT_EQ(Window().pos(), dropped);
  EXPECT_EQ(Window().ActiveObject(), -1);
}

TEST_F(Interaction, TheBackgroundMenuOpensTheAboutBox) {
  // The right click goes to the child named MenBck at a background point.
  QTest::mouseClick(Window().findChild<QWidget*>("MenBck"), Qt::RightButton, {}, QPoint(290, 110));
  QMenu* popup = Window().PopupMenu();
  ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
  ASSERT_EQ(popup->actions().size(), 1);
  EXPECT_EQ(popup->actions()[0]->text(), "About");
  // Triggering the action directly does not close the popup, so it is hidden by hand.
  popup->actions()[0]->trigger();
  popup->hide();
  auto* about = Window().findChild<QDialog*>("frmAbout");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->findChild<QLabel*>("lblVersion")->text(),
            "Version " + corvale::player::ProductVersionText());
  // The version label and the product text agree, and the text starts with "8.0.0.".
  EXPECT_TRUE(corvale::player::ProductVersionText().startsWith("8.0.0."));
  about->close();
}

TEST_F(Interaction, TheAccessoryAreaShowsTheActiveObjectsText) {
  auto* area = Window().findChild<PictureBox*>("AccessoryArea");
  const auto shown = [&] {
    return area->Picture().toImage().convertToFormat(QImage::Format_RGB32);
  };
  QTest::mouseMove(&Window(), Centre(Window().ImageControl(3)));
  // The accessory area shows the active object's accessoryImage, decoded as PNG, and changes as
  // the pointer moves to another object.
  EXPECT_EQ(shown(), corvale::player::PngImage(menu_.Object(3).accessoryImage)
                         .convertToFormat(QImage::Format_RGB32));
  QTest::mouseMove(&Window(), Centre(Window().ImageControl(4)));
  EXPECT_EQ(shown(), corvale::player::PngImage(menu_.Object(4).accessoryImage)
                         .convertToFormat(QImage::Format_RGB32));
}

TEST(WindowButtons, AltKeepsTheFocusOnTheButtonThatHadIt) {
  PlayerDisc disc;
  core::TZVMenu menu = PlainMenu("Buttons");
  // Three window buttons and no graphical ones, so focus stays on push buttons throughout.
  for (int n = 1; n <= 3; ++n) AddObject(menu, GridObject(core::ObjectKind::WindowsButton, n));
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  run.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(run.window.get()));
  QPushButton* second = run.window->WindowButton(2);
  second->setFocus();
  EXPECT_EQ(run.window->ActiveObject(), 2);
  // Pressing and releasing Alt alone leaves the focus and the active object on button 2.
  QTest::keyPress(second, Qt::Key_Alt);
  EXPECT_TRUE(second->hasFocus());
  QTest::keyRelease(second, Qt::Key_Alt);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(run.window->ActiveObject(), 2);
  // Arrow keys on a window button walk the objects as on the shortcut buttons.
  QTest::keyClick(second, Qt::Key_Down);
  // Down from button 2 focuses window button 3 and activates it without launching anything.
  EXPECT_TRUE(run.window->WindowButton(3)->hasFocus());
  EXPECT_EQ(run.window->ActiveObject(), 3);
  EXPECT_TRUE(run.launches.empty());
}

TEST(SearchWindow, CancelWaitsForTheWalkToStop) {
  int cancelled = 0;
  // The callback only counts calls, so the test can see that one click cancels exactly once.
  corvale::player::TfrmSearchCls search(nullptr, [&] { ++cancelled; });
  EXPECT_EQ(search.windowTitle(), " Target not found... searching:");
  EXPECT_EQ(search.size(), QSize(466, 58));
  EXPECT_EQ(search.lblDir()->geometry(), QRect(8, 8, 450, 13));
  EXPECT_EQ(search.Command1()->geometry(), QRect(357, 27, 101, 26));
  EXPECT_EQ(search.Command1()->text(), "&Cancel");
  search.show();
  QTest::mouseClick(search.Command1(), Qt::LeftButton);
  EXPECT_EQ(cancelled, 1);
  // After a cancel the button is disabled and reads "Wait..." until the walk stops.
  EXPECT_FALSE(search.Command1()->isEnabled());
  EXPECT_EQ(search.Command1()->text(), "Wait...");
}

}  // namespace
}  // namespace corvale::testing::player
