#include "setup/validation.h"

#include <algorithm>

#include "setup/setupstrings.h"

namespace corvale::setup {

namespace {

constexpr std::string_view kPathCharacters = "*?\"'<>|";
constexpr std::string_view kGroupCharacters = "\\/:*?\"'<>|";

// A line break or other control character would split the entry's line in setup.log (and the
// launcher lines), making it say what the installation never did.
bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool Show(const std::optional<Refusal>& refusal, core::Prompter& prompter) {
  if (!refusal) return true;
  prompter.ShowMessageBox(refusal->text, refusal->kind, core::MessageButtons::Ok,
                          kApplicationTitle);
  return false;
}

}  // namespace

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string TrimmedEntry(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

std::optional<Refusal> CheckInstallPath(std::string_view entry) {
  const std::string text = TrimmedEntry(entry);
  if (text.empty()) return Refusal{"You must enter a path."};
  if (CharacterCount(text) > kMaxInstallPathLength) {
    return Refusal{"The path must be less than 255 characters long."};
  }
  if (text.find_first_of(kPathCharacters) != std::string::npos || HasControlCharacter(text)) {
    return Refusal{"The path cannot contain any of the following characters: " +
                   std::string(kPathCharacters) + "."};
  }
  // A folder of this computer is named from its root.
  if (text.front() != '/') return Refusal{std::string(kInvalidPathText)};
  return std::nullopt;
}

std::optional<Refusal> CheckGroupName(std::string_view entry, std::string_view systemFolder) {
  const std::string text = TrimmedEntry(entry);
  if (text.empty()) return Refusal{"You must enter a group name.", core::MessageKind::Warning};
  const std::size_t limit = 254 - systemFolder.size();
  if (CharacterCount(text) > limit) {
    return Refusal{"A program group name must be less than " + std::to_string(limit) +
                   " characters long."};
  }
  // Dots alone name no group of its own: "." and ".." are the applications folder and its
  // parent, and the system drops trailing dots from a name.
  if (text.find_first_of(kGroupCharacters) != std::string::npos || HasControlCharacter(text) ||
      text.find_first_not_of('.') == std::string::npos) {
    return Refusal{"A program group name cannot contain any of the following characters: " +
                   std::string(kGroupCharacters) + "."};
  }
  return std::nullopt;
}

bool ValidateInstallPath(std::string_view text, core::Prompter& prompter) {
  return Show(CheckInstallPath(text), prompter);
}

bool ValidateGroupName(std::string_view text, core::Prompter& prompter) {
  return Show(CheckGroupName(text), prompter);
}

}  // namespace corvale::setup
