/*
 * Shows messages and text prompts through Qt dialogs. ShowMessageBox maps the core message kind
 * and button set onto a modal QMessageBox, then maps the pressed button back to a core answer.
 * AskText runs a modal QInputDialog for one line of text, and Beep sounds the system bell. An
 * empty caption falls back to the application's display name, and message text has its line breaks
 * normalized first.
 */
#include "platform/qtprompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace corvale::platform {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(core::MessageKind kind) {
  switch (kind) {
    case core::MessageKind::Warning:
      return QMessageBox::Warning;
    case core::MessageKind::Error:
      return QMessageBox::Critical;
    case core::MessageKind::Information:
      return QMessageBox::Information;
    case core::MessageKind::Confirmation:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the listed kinds, which is then shown without an icon.
  return QMessageBox::NoIcon;
}

QString CaptionOrOwn(std::string_view caption) {
  return caption.empty() ? QApplication::applicationDisplayName() : FromUtf8(caption);
}

}  // namespace

std::string MessageTextForDisplay(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      shown += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      shown += '\n';  // a lone carriage return; "\r\n" keeps its own line feed
    }
  }
  return shown;
}

core::MessageAnswer QtPrompter::ShowMessageBox(std::string_view text, core::MessageKind kind,
                                               core::MessageButtons buttons,
                                               std::string_view caption) {
  // The box is built without buttons; the requested set is added below.
  QMessageBox box(IconOf(kind), CaptionOrOwn(caption), FromUtf8(MessageTextForDisplay(text)),
                  QMessageBox::NoButton, parent_);
  // Plain text: a message is never read as markup, whatever it contains.
  box.setTextFormat(Qt::PlainText);
  if (buttons == core::MessageButtons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
  } else if (buttons == core::MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  } else {
    // Any button set other than Ok and YesNo gets Yes, No and Cancel.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  }
  // exec blocks in a local event loop until the box closes and returns the standard button that
  // was pressed.
  const int pressed = box.exec();
  switch (pressed) {
    case QMessageBox::Yes:
      return core::MessageAnswer::Yes;
    case QMessageBox::No:
      return core::MessageAnswer::No;
    case QMessageBox::Ok:
      return core::MessageAnswer::Ok;
    default:
      // Closing the box (Escape, the window's close button) counts as its escape button.
      if (buttons == core::MessageButtons::YesNo) return core::MessageAnswer::No;
      // An Ok-only box answers Ok whichever way it was closed; a Yes/No/Cancel box answers Cancel.
      return buttons == core::MessageButtons::Ok ? core::MessageAnswer::Ok
                                                 : core::MessageAnswer::Cancel;
  }
}

std::optional<std::string> AskText(QWidget* parent, std::string_view caption,
                                   std::string_view prompt, std::string_view initial) {
  QInputDialog dialog(parent);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(CaptionOrOwn(caption));
  dialog.setLabelText(FromUtf8(prompt));
  dialog.setTextValue(FromUtf8(initial));
  // Cancel or closing the dialog gives nothing, which keeps it apart from an accepted empty text.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // toStdString converts the entered text to UTF-8.
  return dialog.textValue().toStdString();
}

void Beep() { QApplication::beep(); }

}  // namespace corvale::platform
