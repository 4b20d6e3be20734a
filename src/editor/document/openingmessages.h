#pragma once

#include <functional>
#include <string>

#include "core/foundation/prompter.h"

namespace corvale::editor {

// The messages of a menu being opened, on their way to the author's message boxes. While a
// menu is opened, the "Loading Menu..." box goes before the first message (it would cover the
// OK button), and the first message names the file on a line of its own, so that the author
// knows which menu the following messages are about. At other times messages pass unchanged.
class OpeningMessages final : public core::Prompter {
 public:
  explicit OpeningMessages(core::Prompter& shown) : shown_(shown) {}

  // From now until Finish, messages are about the menu file at path (none named when empty);
  // clearStatus runs before each of them.
  void Begin(std::string path, std::function<void()> clearStatus);
  void Finish();

  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override;

 private:
  core::Prompter& shown_;
  bool opening_ = false;
  bool named_ = false;
  std::string path_;
  std::function<void()> clearStatus_;
};

}  // namespace corvale::editor
