#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The colour drop-down's palettes and the colours the editor's colour tools hand around.
namespace corvale::core {

// A colour as the colour tools deliver it.
struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// The pixel value (blue in the lowest byte, fourth byte 0) of a colour.
constexpr std::uint32_t RgbPixel(RgbColour colour) {
  return static_cast<std::uint32_t>(colour.blue) | (static_cast<std::uint32_t>(colour.green) << 8) |
         (static_cast<std::uint32_t>(colour.red) << 16);
}

inline constexpr int kPaletteSize = 35;
// Palettes the arrows step through; 4 and 5 only come from the settings.
inline constexpr int kSteppedPalettes = 4;
inline constexpr int kLastPaletteIndex = 5;

using ColourPalette = std::array<RgbColour, kPaletteSize>;

// The stored entries of palette `index` (0-5): nine digits each, red, green, blue.
const std::array<std::string_view, kPaletteSize>& PaletteEntries(int index);

// One entry read as three groups of three digits. A group that is short or holds a non-digit
// counts only its leading digits (none gives 0); a group above 255 gives 255.
RgbColour ParsePaletteEntry(std::string_view entry);

// Limits colourPaletteIndex to 0-5 and gives the colours of that palette.
ColourPalette LoadClrPal(int& colourPaletteIndex);

// The palette arrows: forward gives 0 after 3 (also from 4 or 5), back gives 3 below 0.
int NextPaletteIndex(int colourPaletteIndex);
int PreviousPaletteIndex(int colourPaletteIndex);

}  // namespace corvale::core
