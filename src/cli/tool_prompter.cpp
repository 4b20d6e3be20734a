/*
 * Turns core's messages into lines on a stream and never waits for input. Print builds "corvale:
 * ['subject': ]text" as one string, then writes and flushes it in a single call. ToolPrompter
 * answers every question itself.
 */
#include "cli/tool_prompter.h"

#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace {

void Print(std::FILE* stream, std::string_view subject, std::string_view text) {
  std::string line = "corvale: ";
  if (!subject.empty()) line += "'" + std::string(subject) + "': ";
  // Message texts mark line breaks with "\r"; each one becomes "\n" so the terminal does not
  // return to the start of the line and overwrite it.
  for (char c : text) line += c == '\r' ? '\n' : c;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

void PrintError(std::string_view message) { Print(stderr, {}, message); }

std::string Printable(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      const auto code = static_cast<unsigned char>(utf8[++i]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

core::MessageAnswer ToolPrompter::ShowMessageBox(std::string_view text, core::MessageKind,
                                                 core::MessageButtons buttons, std::string_view) {
  if (buttons == core::MessageButtons::Ok) {
    ++shown_;
    Print(stream_, subject_, text);
    return core::MessageAnswer::Ok;
  }
  // Only these two questions are answered by SetReplaceFiles. They are matched by their exact
  // text, so any other wording falls through to No.
  const bool replaceQuestion = text == core::kOverwriteQuestion || text == core::kReadOnlyQuestion;
  if (replaceQuestion && replaceFiles_) return core::MessageAnswer::Yes;
  // Nobody is there to answer: say what was asked and that the answer was No.
  ++shown_;
  Print(stream_, subject_, std::string(text) + " No.");
  return core::MessageAnswer::No;
}

}  // namespace corvale::cli
