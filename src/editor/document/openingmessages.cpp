/*
 * Passes every message to the wrapped prompter. Between Begin and Finish it first runs
 * clearStatus, and it appends two CRs and the path to the first message when the path is
 * non-empty. named_ is reset only by Begin.
 */
#include "editor/document/openingmessages.h"

#include <utility>

namespace corvale::editor {

void OpeningMessages::Begin(std::string path, std::function<void()> clearStatus) {
  opening_ = true;
  named_ = false;
  path_ = std::move(path);
  clearStatus_ = std::move(clearStatus);
}

void OpeningMessages::Finish() {
  opening_ = false;
  path_.clear();
  clearStatus_ = nullptr;
}

core::MessageAnswer OpeningMessages::ShowMessageBox(std::string_view text, core::MessageKind kind,
                                                    core::MessageButtons buttons,
                                                    std::string_view caption) {
  if (!opening_) return shown_.ShowMessageBox(text, kind, buttons, caption);
  if (clearStatus_) clearStatus_();
  if (named_ || path_.empty()) return shown_.ShowMessageBox(text, kind, buttons, caption);
  named_ = true;
  return shown_.ShowMessageBox(std::string(text) + "\r\r" + path_, kind, buttons, caption);
}

}  // namespace corvale::editor
