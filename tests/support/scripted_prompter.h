/*
 * Stands in for message boxes in tests by recording each one shown and answering it from a queue
 * of scripted answers, taken front first, so answers must be queued in the order the questions
 * will be asked.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/foundation/prompter.h"

namespace corvale::testing {

// Answers message boxes from a script and records every message shown.
class ScriptedPrompter final : public core::Prompter {
 public:
  struct Shown {
    std::string text;
    core::MessageKind kind;
    core::MessageButtons buttons;
    std::string caption;
  };

  explicit ScriptedPrompter(std::deque<core::MessageAnswer> answers = {})
      : answers_(std::move(answers)) {}

  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override {
    shown.push_back({std::string(text), kind, buttons, std::string(caption)});
    // Boxes with only an Ok button answer Ok without using up a scripted answer, so the script
    // lists answers to real questions only.
    if (buttons == core::MessageButtons::Ok) return core::MessageAnswer::Ok;
    // Once the script runs out, every further question is answered Cancel.
    if (answers_.empty()) return core::MessageAnswer::Cancel;
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  void Answer(core::MessageAnswer answer) { answers_.push_back(answer); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : shown) texts.push_back(s.text);
    return texts;
  }

  std::vector<Shown> shown;

 private:
  std::deque<core::MessageAnswer> answers_;
};

}  // namespace corvale::testing
