/*
 * Tests the editor's small dialogs: the splash and about forms, the startup tip box, the saving
 * status box, the search progress window, the menu expiry form and the new-menu wizard. WhenModal
 * answers modal dialogs by polling for the active modal widget from inside exec's own event loop.
 * The expiry form reports through a scripted prompter rather than real message boxes, so no test
 * blocks on a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

#include "core/version.h"
#include "editor/dialogs/tform4.h"
#include "editor/dialogs/tfrmfutipcls.h"
#include "editor/dialogs/tfrmmenuwizcls.h"
#include "editor/dialogs/tfrmsavecls.h"
#include "editor/dialogs/tfrmsearchncls.h"
#include "editor/dialogs/tfrmsplashcls.h"
#include "support/scripted_prompter.h"

namespace corvale::editor {
namespace {

// Runs answer on the modal dialog once it is up, so that no test waits on a window.
template <typename Dialog>
void WhenModal(std::function<void(Dialog&)> answer) {
  // The timer has no parent, so the handler frees it with deleteLater once the dialog is found.
  auto* poll = new QTimer;
  // This must be set up before exec is called, because exec blocks and this timer then fires every
  // 5 ms inside the dialog's event loop.
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      // The timer is stopped before answering, so a later tick cannot answer the same dialog again
      // while answer runs.
      poll->stop();
      poll->deleteLater();
      answer(*dialog);
    }
  });
  poll->start(5);
}

TEST(SplashTest, ClosesItselfOnItsTimerAndSaysSo) {
  TfrmSplashCls splash(SplashMode::Splash, QString());
  QSignalSpy gone(&splash, &TfrmSplashCls::splashGone);
  splash.show();
  EXPECT_FALSE(splash.SplashGone());
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  // The close timer is 20 ms, while the wait below allows up to 2 s.
  splash.StartCloseTimer(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return splash.SplashGone(); }, 2000));
  EXPECT_FALSE(splash.isVisible());
  EXPECT_FALSE(splash.Timer1()->isActive());
  // splashGone is emitted exactly once when the timer closes the splash.
  EXPECT_EQ(gone.count(), 1);
  EXPECT_FALSE(splash.findChild<QPushButton*>("cmdClose")->isVisibleTo(&splash));
  // The picture's lime corners are cut out of the window; its middle stays.
  const QLabel* image = splash.findChild<QLabel*>("Image1");
  const QSize picture = image->pixmap().size();
  const QRect shown =
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture, image->geometry());
  // The picture's top-left corner is cut from the mask, while its centre and a point just inside
  // the window's bottom-left corner stay in it.
  EXPECT_FALSE(splash.mask().contains(shown.topLeft()));
  EXPECT_TRUE(splash.mask().contains(shown.center()));
  EXPECT_TRUE(splash.mask().contains(QPoint(2, splash.height() - 2)));
}

TEST(SplashTest, TheAboutFormShowsTheVersionTheLongNoticeAndClose) {
  TfrmSplashCls about(SplashMode::About, QApplication::applicationFilePath());
  const QString version = QStringLiteral("VERSION: %1.%2.%3.%4")
                              .arg(core::kVersionMajor)
                              .arg(core::kVersionMinor)
                              .arg(core::kVersionRelease)
                              .arg(core::kVersionBuild);
  EXPECT_EQ(about.VersionLabel()->text(), version);
  EXPECT_TRUE(about.findChild<QPushButton*>("cmdClose")->isVisibleTo(&about));
  EXPECT_TRUE(about.findChild<QLabel*>("lblLongNotice")->isVisibleTo(&about));
  EXPECT_FALSE(about.findChild<QLabel*>("lblShortNotice")->isVisibleTo(&about));
  WhenModal<TfrmSplashCls>(
      [](TfrmSplashCls& box) { box.findChild<QPushButton*>("cmdClose")->click(); });
  // The Close button accepts the modal about box.
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

TEST(SplashTest, TheAboutFormShowsItsWholeNoticeAndNoLimeCorners) {
  TfrmSplashCls about(SplashMode::About, QString());
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  // The about box is not cut to the picture's shape: its lime must not show.
  const QImage drawn = about.grab().toImage();
  // Counts pure green pixels over the whole grabbed about box; any such pixel means the picture's
  // cut-out colour is showing.
  int lime = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixelColor(x, y) == QColor(0, 255, 0)) ++lime;
    }
  }
  EXPECT_EQ(lime, 0);
  // Every line of the wrapped notice has room, and the box holds the notice and its button.
  const auto* notice = about.findChild<QLabel*>("lblLongNotice");
  // The label's height at its current width must fit all of the wrapped lines.
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
  EXPECT_TRUE(about.rect().contains(notice->geometry()));
  EXPECT_TRUE(about.rect().contains(about.findChild<QPushButton*>("cmdClose")->geometry()));
}

TEST(TipTest, OnlyOkWithTheBoxTickedDismissesATipForGood) {
  struct Case {
    const char* label;
    bool tick;
    bool pressOk;  // else the window's close box
    int dismissedAfter;
  };
  const std::vector<Case> cases = {
      {"ticked, OK", true, true, 1},
      {"ticked, close box", true, false, 0},
      {"not ticked, OK", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One flag per tip number, all starting at 0; ShowTip writes the flag of the tip it shows.
    std::array<int, 15> flags{};
    QString shownText;
    WhenModal<TfrmFUTipCls>([&](TfrmFUTipCls& tip) {
      shownText = tip.TipLabel()->text();
      tip.Check1()->setChecked(c.tick);
      if (c.pressOk) {
        tip.findChild<QPushButton*>("cmdOK")->click();
      } else {
        // Closing by reject, as the window's close box does, leaves the flag at 0 even when the
        // box is ticked.
        tip.reject();
      }
    });
    // ShowTip returns true whenever the tip is shown, whatever the answer.
    EXPECT_TRUE(ShowTip(1, flags, nullptr));
    EXPECT_EQ(flags[1], c.dismissedAfter);
    EXPECT_TRUE(shownText.startsWith("You can set up the appearance"));
    // The paragraphs of a tip are separated by a blank line.
    EXPECT_TRUE(shownText.contains("button.\n\nYou can return")) << shownText.toStdString();
  }
}

TEST(TipTest, ADismissedTipOrAnUnknownNumberShowsNothing) {
  std::array<int, 15> flags{};
  // Tip 2's flag is set to -1; it is then not shown and its flag is left as it was.
  flags[2] = -1;
  EXPECT_FALSE(ShowTip(2, flags, nullptr));
  // Numbers outside the known tips, here 9 and -1, make ShowTip return false without showing
  // anything.
  EXPECT_FALSE(ShowTip(9, flags, nullptr));
  EXPECT_FALSE(ShowTip(-1, flags, nullptr));
  EXPECT_EQ(flags[2], -1);
  // Every tip number below kTipTextCount has non-empty text.
  for (int n = 0; n < kTipTextCount; ++n) EXPECT_STRNE(TipText(n), "") << n;
}

TEST(SaveBoxTest, ShowsCentredWithABusyCursorAndClosesOnItsTimer) {
  TfrmSaveCls box;
  EXPECT_EQ(box.Label1()->text(), "Saving...");
  EXPECT_EQ(box.Timer1()->interval(), 3000);
  box.ShowStatus("Loading Menu...", 5000);
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.size(), QSize(153, 49));
  EXPECT_EQ(box.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(box.Label1()->text(), "Loading Menu...");
  // The 30 ms given here takes over from the 5000 passed to ShowStatus, so the box hides within
  // the 2 s wait.
  box.SetStatus("Settings Loaded.", 30);
  EXPECT_EQ(box.Label1()->text(), "Settings Loaded.");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));
  EXPECT_FALSE(box.Timer1()->isActive());
}

class ExpiryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_.expiryYear = "2030";
    menu_.expiryMonth = "12";
    menu_.expiryDay = "31";
    menu_.expiryMessage = "Caf\xE9 closed.\r\nSee you.";  // Windows-1252, as menus hold it
  }
  // What the caller does with the dialog's answer.
  void Apply(const TForm4& form) {
    // Result() is empty when the dialog was cancelled or refused its input, and then the menu
    // keeps its fields.
    if (form.Result()) ApplyExpiry(menu_, *form.Result());
  }
  core::TZVMenu menu_;
  // Records the messages the form would show instead of showing them, so tests can check them.
  testing::ScriptedPrompter prompter_;
};

TEST(SearchWindowTest, BorderlessAndCentredOnTheMainWindow) {
  QWidget main;
  main.setGeometry(100, 80, 800, 600);
  main.show();
  TfrmSearchnCls window(&main);
  window.SetCaption("Searching for best location...");
  window.SetProgress(45);
  window.show();
  EXPECT_EQ(window.size(), QSize(240, 57));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  // Centres of even sizes round differently by a pixel.
  EXPECT_LE((window.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
  EXPECT_TRUE(window.Panel1()->font().bold());
  EXPECT_EQ(window.ProgressBar1()->value(), 45);
}

TEST_F(ExpiryTest, OpensOnTheMenuFieldsAndOkStoresTheTextsAsTyped) {
  TForm4 form(ExpiryOf(menu_), prompter_);
  EXPECT_EQ(form.YearEdit()->text(), "2030");
  // The memo shows the menu's message decoded, with its CRLF line break turned into a plain
  // newline.
  EXPECT_EQ(form.MessageMemo()->toPlainText(), QString::fromUtf8("Café closed.\nSee you."));
  // An empty year, and a month and day that are not numbers, are all stored as typed with no
  // warning.
  form.YearEdit()->clear();
  form.MonthEdit()->setText("May");
  form.DayEdit()->setText("1st");
  form.MessageMemo()->setPlainText(QString::fromUtf8("Line one\nLine two – €5"));
  form.findChild<QPushButton*>("cmdOK")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  Apply(form);
  EXPECT_TRUE(prompter_.shown.empty());
  EXPECT_EQ(menu_.expiryYear, "");
  EXPECT_EQ(menu_.expiryMonth, "May");
  EXPECT_EQ(menu_.expiryDay, "1st");
  EXPECT_EQ(menu_.expiryMessage,
            "Line one\r\nLine two \x96 \x80"
            "5");
}

TEST_F(ExpiryTest, CancelAndTextsAMenuCannotHoldStoreNothing) {
  const core::TZVMenu before = menu_;
  {
    TForm4 form(ExpiryOf(menu_), prompter_);
    form.YearEdit()->setText("1999");
    form.findChild<QPushButton*>("cmdCancel")->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // A cancelled form leaves Result empty, so Apply stores nothing.
    Apply(form);
  }
  TForm4 form(ExpiryOf(menu_), prompter_);
  form.YearEdit()->setText("2031");
  // A snowman has no form in the menu's encoding, so OK gives one warning and the dialog stays
  // unaccepted.
  form.MessageMemo()->setPlainText(QString::fromUtf8("Ends \u2603 soon"));
  form.findChild<QPushButton*>("cmdOK")->click();
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].kind, core::MessageKind::Warning);
  EXPECT_EQ(prompter_.shown[0].caption, "Autorun Corvale Menu Editor");
  EXPECT_NE(form.result(), QDialog::Accepted);
  Apply(form);
  EXPECT_EQ(menu_.expiryYear, before.expiryYear);
  EXPECT_EQ(menu_.expiryMessage, before.expiryMessage);
}

TEST(MenuWizardTest, AddsButtonsUntilTheAuthorFinishes) {
  int objects = 0;
  bool addOne = true;
  bool creating = true;
  // The wizard reads the object count through the first callback and asks for a new object through
  // the second. It writes creating, which stays true while buttons are added and turns false on
  // finish or cancel.
  TfrmMenuWizCls wizard([&] { return objects; }, [&] { objects += addOne ? 1 : 0; }, creating);
  auto* ok = wizard.findChild<QPushButton*>("cmdOK");
  // The first OK adds a button; the option then reads as adding another one and stays chosen.
  ok->click();
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(wizard.OptAddButton()->text(), "I would like to add another button to my menu.");
  EXPECT_TRUE(wizard.OptAddButton()->isChecked());
  addOne = false;  // the author cancels the new button's properties
  // When the add leaves the count unchanged, the wizard switches to the complete option instead of
  // accepting.
  ok->click();
  EXPECT_TRUE(wizard.OptComplete()->isChecked());
  EXPECT_NE(wizard.result(), QDialog::Accepted);
  EXPECT_TRUE(creating);
  // OK with complete chosen accepts and clears creating.
  ok->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  EXPECT_FALSE(creating);

  bool cancelled = true;
  TfrmMenuWizCls other([] { return 0; }, [] {}, cancelled);
  other.findChild<QPushButton*>("cmdCancel")->click();
  // Cancel also clears the flag, and rejects.
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace corvale::editor
