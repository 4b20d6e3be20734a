#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The player template an editor carries: program image, "ApEX", the template, and the marker's
// offset as the last four bytes. The template is framed as it is: nothing may strip or patch a
// file once a package or a template follows its program image, since both are found from the
// file's end and from offsets into it.
namespace corvale::core {

inline constexpr char kTemplateMarker[] = "ApEX";

// Every player carries this ELF section holding this text (src/player/main.cpp).
inline constexpr const char* kPlayerMarkerSection = ".corvale.player";
inline constexpr const char* kPlayerMarkerText = "Corvale player template";

// Beside an autorun that does not rely on the system's Qt: its libraries and plugins, as the
// template's run path and the player expect them.
inline constexpr const char* kAutorunRuntimeName = "autorun-runtime";

enum class TemplateProblem {
  None,
  NotAProgram,     // not a 64-bit little-endian ELF file
  NotAPlayer,      // a program without the player's marker
  Truncated,       // shorter than its own headers say
  CarriesPackage,  // an autorun application: a package of menus follows the program
  TrailingData,    // other bytes follow the program
};

// Whether bytes are a player template that menus may be packed behind, read only within bytes.
TemplateProblem CheckPlayerTemplate(std::span<const std::uint8_t> bytes);

// The runtime folder beside the program or file that carries a template (its real folder);
// nothing when there is none.
std::optional<std::filesystem::path> AutorunRuntimeBeside(const std::filesystem::path& carrier);

// Copies runtime (following links: media often hold no links) into targetFolder as
// autorun-runtime, replacing an earlier one only once the copy is complete. False with a
// message in error.
bool CopyAutorunRuntime(const std::filesystem::path& runtime,
                        const std::filesystem::path& targetFolder, std::string* error);

enum class FrameError { None, CannotRead, NoFrame };

// The template bytes framed at the end of the executable; error says why there are none.
std::optional<std::vector<std::uint8_t>> ReadFramedTemplate(const std::string& executable,
                                                            FrameError* error = nullptr);
// Writes output = program + "ApEX" + template + offset; the build step of the editor. Returns
// false with a message in error when a file cannot be read or written.
bool AppendFramedTemplate(const std::string& program, const std::string& playerTemplate,
                          const std::string& output, std::string* error = nullptr);

}  // namespace corvale::core
