#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The player template an editor carries: program image, "ApEX", the template, and the marker's
// offset as the last four bytes.
namespace corvale::core {

inline constexpr char kTemplateMarker[] = "ApEX";

enum class FrameError { None, CannotRead, NoFrame };

// The template bytes framed at the end of the executable; error says why there are none.
std::optional<std::vector<std::uint8_t>> ReadFramedTemplate(const std::string& executable,
                                                            FrameError* error = nullptr);
// Writes output = program + "ApEX" + template + offset; the build step of the editor. Returns
// false with a message in error when a file cannot be read or written.
bool AppendFramedTemplate(const std::string& program, const std::string& playerTemplate,
                          const std::string& output, std::string* error = nullptr);

}  // namespace corvale::core
