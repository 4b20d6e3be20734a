#pragma once

#include <functional>
#include <string>
#include <string_view>

// How core asks and tells the user: the programs pass their message boxes, tests a script.
namespace corvale::core {

enum class MessageKind { Warning, Error, Information, Confirmation };
// YesNo: a question without a way to back out; closing the box answers No.
enum class MessageButtons { Ok, YesNoCancel, YesNo };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // Shows one message and returns the button pressed. Texts are UTF-8; "\r" is a line break.
  // An empty caption keeps the program's own.
  virtual MessageAnswer ShowMessageBox(std::string_view text, MessageKind kind,
                                       MessageButtons buttons, std::string_view caption) = 0;
};

// Answers every question with Cancel and keeps quiet; for tools that must not stop to ask.
class SilentPrompter final : public Prompter {
 public:
  MessageAnswer ShowMessageBox(std::string_view, MessageKind, MessageButtons buttons,
                               std::string_view) override {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
};

// Lets pending window events run during a long operation.
using PumpMessages = std::function<void()>;

}  // namespace corvale::core
