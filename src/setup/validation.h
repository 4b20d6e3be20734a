#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/prompter.h"

// The checks of the destination folder and the Start Menu group name the user entered.
namespace corvale::setup {

struct Refusal {
  std::string text;
  core::MessageKind kind = core::MessageKind::Error;
};

// The system folder the group-name length is measured against (the Windows folder there).
inline constexpr std::string_view kSystemFolder = "/usr";
inline constexpr std::size_t kMaxInstallPathLength = 255;

// An entry without its surrounding blanks, which the system drops from a path anyway; the
// checks and the installation both take the entries this way.
std::string TrimmedEntry(std::string_view text);

// Why a destination is refused, or nothing when it is accepted. Lengths count characters.
std::optional<Refusal> CheckInstallPath(std::string_view text);
std::optional<Refusal> CheckGroupName(std::string_view text,
                                      std::string_view systemFolder = kSystemFolder);

// The checks with their message box (caption: the application title).
bool ValidateInstallPath(std::string_view text, core::Prompter& prompter);
bool ValidateGroupName(std::string_view text, core::Prompter& prompter);

// The number of characters of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

}  // namespace corvale::setup
