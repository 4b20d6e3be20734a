#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/foundation/prompter.h"

// How the tool shows what core has to say: on standard error, never stopping to ask.
namespace corvale::cli {

// Writes "corvale: " + message to standard error.
void PrintError(std::string_view message);

// A text from a file (a packed name, a button's command) as it may go to a terminal: control
// characters, which could retitle the terminal or erase what was printed, are shown as \xNN;
// C1 controls (U+0080 to U+009F, which a terminal may also obey) as \u00NN.
std::string Printable(std::string_view utf8);

class ToolPrompter final : public core::Prompter {
 public:
  // Messages go to stream (standard error unless a test says otherwise).
  explicit ToolPrompter(std::FILE* stream = stderr) : stream_(stream) {}

  // Texts are printed with their "\r" as line breaks; questions are answered No, except the
  // questions about replacing an existing file, which are answered Yes once SetReplaceFiles is
  // on (the user gave --force).
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override;

  void SetReplaceFiles(bool replace) { replaceFiles_ = replace; }
  // The file the following messages are about; they read "corvale: 'file': text".
  void SetSubject(std::string subject) { subject_ = std::move(subject); }
  // How many messages were printed so far.
  int MessagesShown() const { return shown_; }

 private:
  std::FILE* stream_;
  bool replaceFiles_ = false;
  std::string subject_;
  int shown_ = 0;
};

}  // namespace corvale::cli
