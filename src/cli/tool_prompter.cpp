#include "cli/tool_prompter.h"

#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace {

void Print(std::FILE* stream, std::string_view subject, std::string_view text) {
  std::string line = "corvale: ";
  if (!subject.empty()) line += "'" + std::string(subject) + "': ";
  for (char c : text) line += c == '\r' ? '\n' : c;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

void PrintError(std::string_view message) { Print(stderr, {}, message); }

core::MessageAnswer ToolPrompter::ShowMessageBox(std::string_view text, core::MessageKind,
                                                 core::MessageButtons buttons, std::string_view) {
  if (buttons == core::MessageButtons::Ok) {
    ++shown_;
    Print(stream_, subject_, text);
    return core::MessageAnswer::Ok;
  }
  const bool replaceQuestion = text == core::kOverwriteQuestion || text == core::kReadOnlyQuestion;
  if (replaceQuestion && replaceFiles_) return core::MessageAnswer::Yes;
  // Nobody is there to answer: say what was asked and that the answer was No.
  ++shown_;
  Print(stream_, subject_, std::string(text) + " No.");
  return core::MessageAnswer::No;
}

}  // namespace corvale::cli
