#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/prompter.h"

class QWidget;

namespace corvale::platform {

// Message boxes as the programs show them: the kind's icon, Ok or Yes/No/Cancel, the caption
// (empty = the application's display name), "\r" as a line break. Qt's own default button stands.
class QtPrompter final : public core::Prompter {
 public:
  // parent may be null (the box is then a top-level window of its own).
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override;

 private:
  QWidget* parent_;
};

// The one-line input dialog: caption, prompt and initial value (UTF-8). Returns the text
// entered, or nothing when the user cancels.
std::optional<std::string> AskText(QWidget* parent, std::string_view caption,
                                   std::string_view prompt, std::string_view initial);

// Text of a message as shown: "\r\n" and "\r" become line breaks.
std::string MessageTextForDisplay(std::string_view text);

// The system beep.
void Beep();

}  // namespace corvale::platform
