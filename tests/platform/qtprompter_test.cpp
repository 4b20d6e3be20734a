/*
 * Tests QtPrompter::ShowMessageBox and AskText by letting the real dialogs open modally and
 * answering them from a timer. AnswerNextDialog must be called before the call that opens the
 * dialog, because that call blocks in the dialog's own event loop. The timer fires inside that
 * loop, finds the visible dialog, and records what it shows. It then presses a button or closes
 * the dialog, which ends the loop and lets the blocked call return. ShowAndPress combines these
 * steps for message boxes and returns what the box looked like.
 */
#include "platform/qtprompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace corvale::platform {
namespace {

using core::MessageAnswer;
using core::MessageButtons;
using core::MessageKind;

// What the box looked like when it was answered.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
  // NoButton stays when no push button is default or focused.
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next modal dialog of type Dialog, once it is up, by calling answer on it.
template <typename Dialog>
void AnswerNextDialog(std::function<void(Dialog*)> answer) {
  // Parented to the application so it outlives this function. It is deleted later, once it has
  // found its dialog.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      // A dialog may exist before it is shown, so only a visible one is answered.
      if (dialog != nullptr && dialog->isVisible()) {
        poll->stop();
        poll->deleteLater();
        answer(dialog);
        return;
      }
    }
  });
  // An interval of 0 fires on every pass of the event loop until a matching dialog is visible.
  poll->start(0);
}

SeenBox ShowAndPress(MessageKind kind, MessageButtons buttons, const std::string& text,
                     const std::string& caption, QMessageBox::StandardButton press,
                     MessageAnswer* answer) {
  SeenBox seen;
  // Capturing seen by reference holds because the answer runs while ShowMessageBox below is still
  // blocked inside this function.
  AnswerNextDialog<QMessageBox>([&seen, press](QMessageBox* box) {
    seen.icon = box->icon();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.buttons = box->standardButtons();
    // The button Enter presses: the box's default, else the focused auto-default button.
    for (QAbstractButton* button : box->buttons()) {
      auto* push = qobject_cast<QPushButton*>(button);
      // If several buttons match, the last one in the box's order wins.
      if (push != nullptr && (push->isDefault() || push->hasFocus())) {
        seen.defaultButton = box->standardButton(push);
      }
    }
    if (press == QMessageBox::NoButton) {
      box->reject();  // closed without a button: Escape or the window's close button
    } else {
      // Clicking ends the modal loop, and ShowMessageBox returns the mapped answer.
      box->button(press)->click();
    }
  });
  QtPrompter prompter;
  *answer = prompter.ShowMessageBox(text, kind, buttons, caption);
  return seen;
}

struct BoxCase {
  const char* name;
  MessageKind kind;
  MessageButtons buttons;
  QMessageBox::StandardButton press;
  QMessageBox::Icon icon;
  MessageAnswer answer;
};

// Lets the test framework print a failing case by its name.
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxCases : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxCases, ShowsTheKindAndButtonsAndReturnsThePressedOne) {
  const BoxCase& c = GetParam();
  MessageAnswer answer{};
  const SeenBox seen =
      ShowAndPress(c.kind, c.buttons, "Overwrite?", "Autorun Corvale", c.press, &answer);
  EXPECT_EQ(seen.icon, c.icon);
  EXPECT_EQ(seen.title, QStringLiteral("Autorun Corvale"));
  EXPECT_EQ(seen.text, QStringLiteral("Overwrite?"));
  // Ok maps to the Ok button alone, YesNo to Yes and No, and any other value to Yes, No and
  // Cancel.
  if (c.buttons == MessageButtons::Ok) {
    EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  } else if (c.buttons == MessageButtons::YesNo) {
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  } else {
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  }
  EXPECT_EQ(answer, c.answer);
}

// The kinds map to icons as Warning to Warning, Error to Critical, Information to Information and
// Confirmation to Question. Closing without a button answers Ok for Ok, Cancel for YesNoCancel and
// No for YesNo.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxCases,
    ::testing::Values(
        BoxCase{"WarningOk", MessageKind::Warning, MessageButtons::Ok, QMessageBox::Ok,
                QMessageBox::Warning, MessageAnswer::Ok},
        BoxCase{"ErrorOk", MessageKind::Error, MessageButtons::Ok, QMessageBox::Ok,
                QMessageBox::Critical, MessageAnswer::Ok},
        BoxCase{"InformationClosed", MessageKind::Information, MessageButtons::Ok,
                QMessageBox::NoButton, QMessageBox::Information, MessageAnswer::Ok},
        BoxCase{"ConfirmationYes", MessageKind::Confirmation, MessageButtons::YesNoCancel,
                QMessageBox::Yes, QMessageBox::Question, MessageAnswer::Yes},
        BoxCase{"ConfirmationNo", MessageKind::Confirmation, MessageButtons::YesNoCancel,
                QMessageBox::No, QMessageBox::Question, MessageAnswer::No},
        BoxCase{"WarningCancel", MessageKind::Warning, MessageButtons::YesNoCancel,
                QMessageBox::Cancel, QMessageBox::Warning, MessageAnswer::Cancel},
        BoxCase{"ConfirmationClosed", MessageKind::Confirmation, MessageButtons::YesNoCancel,
                QMessageBox::NoButton, QMessageBox::Question, MessageAnswer::Cancel},
        BoxCase{"YesNoYes", MessageKind::Warning, MessageButtons::YesNo, QMessageBox::Yes,
                QMessageBox::Warning, MessageAnswer::Yes},
        BoxCase{"YesNoClosed", MessageKind::Warning, MessageButtons::YesNo, QMessageBox::NoButton,
                QMessageBox::Warning, MessageAnswer::No}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QtPrompter, EmptyCaptionShowsTheProgramsOwnAndCarriageReturnsBreakLines) {
  MessageAnswer answer{};
  // "\r\r" should become two line breaks and "\r\n" one.
  const SeenBox seen = ShowAndPress(MessageKind::Information, MessageButtons::Ok,
                                    "Application Terminating\r\rInternal menu\r\nends", "",
                                    QMessageBox::Ok, &answer);
  // The empty caption falls back to the display name main set, "Corvale Platform Tests".
  EXPECT_EQ(seen.title, QApplication::applicationDisplayName());
  EXPECT_EQ(seen.text, QStringLiteral("Application Terminating\n\nInternal menu\nends"));
}

TEST(QtPrompter, YesNoCancelKeepsQtsOwnDefaultButton) {
  MessageAnswer answer{};
  const SeenBox seen = ShowAndPress(MessageKind::Confirmation, MessageButtons::YesNoCancel,
                                    "Save changes?", "", QMessageBox::Cancel, &answer);
  // The default is read before Cancel is pressed, and the expected default is Yes.
  EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
}

TEST(QtPrompter, MessageTextsKeepTheirCharactersAndMarkup) {
  MessageAnswer answer{};
  const SeenBox seen =
      ShowAndPress(MessageKind::Warning, MessageButtons::Ok,
                   "Could not find menu:\r<b>caf\xC3\xA9</b>.mnu", "", QMessageBox::Ok, &answer);
  // The bytes are read as UTF-8, so the é survives, and the tags come through as part of the text.
  EXPECT_EQ(seen.text, QString::fromUtf8("Could not find menu:\n<b>caf\xC3\xA9</b>.mnu"));
}

TEST(AskText, ReturnsTheEnteredTextOrNothingOnCancel) {
  QString seenTitle;
  QString seenLabel;
  QString seenInitial;
  // Records the title, label and starting text, then replaces the text with "E:" and accepts it.
  AnswerNextDialog<QInputDialog>([&](QInputDialog* dialog) {
    seenTitle = dialog->windowTitle();
    seenLabel = dialog->labelText();
    seenInitial = dialog->textValue();
    dialog->setTextValue(QStringLiteral("E:"));
    dialog->accept();
  });
  const auto entered = AskText(nullptr, "Source Drive Letter",
                               "Please enter the drive letter the target disc is in:", "D:\\");
  EXPECT_EQ(entered, std::optional<std::string>("E:"));
  EXPECT_EQ(seenTitle, QStringLiteral("Source Drive Letter"));
  EXPECT_EQ(seenLabel, QStringLiteral("Please enter the drive letter the target disc is in:"));
  EXPECT_EQ(seenInitial, QStringLiteral("D:\\"));

  AnswerNextDialog<QInputDialog>([](QInputDialog* dialog) {
    dialog->setTextValue(QStringLiteral("F:"));
    // The text set before rejecting must be discarded: a cancel gives nothing.
    dialog->reject();
  });
  EXPECT_EQ(AskText(nullptr, "Source Drive Letter", "Drive:", "D:\\"), std::nullopt);
}

}  // namespace
}  // namespace corvale::platform
