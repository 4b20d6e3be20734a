#pragma once

#include <QRgb>
#include <array>
#include <cstddef>
#include <cstdint>

// The colour values the editor keeps while it runs; the drop-downs come and go around them.
namespace corvale::editor {

inline constexpr int kNoColourTarget = -1;
inline constexpr int kCustomColourSlots = 7;

// Target codes of the dialogs' colour controls.
inline constexpr int kButtonTextColour = -200;
inline constexpr int kButtonCaptionBackground = -201;
inline constexpr int kObjectTextColour = -202;
inline constexpr int kObjectTextBackground = -203;
inline constexpr int kButtonAccessoryBackground = -204;
inline constexpr int kMenuDefaultTextColour = -205;
inline constexpr int kShapeLineColour = -301;
inline constexpr int kShapeFillColour = -302;
inline constexpr int kShapeGradientColour = -303;
// -100 ... -199: a swatch of the background wizard.
inline constexpr int kWizardSwatchFirst = -199;
inline constexpr int kWizardSwatchLast = -100;

struct ColourValues {
  int colorTarget = kNoColourTarget;
  QRgb currentColor = qRgb(0, 0, 0);
  // Saved with the editor settings, like colourPaletteIndex.
  std::array<QRgb, kCustomColourSlots> customColours{};
  int colourPaletteIndex = 0;
  int saturationPosition = 100;
  int transparentIndex = -1;  // 9..14, -1 for none
  int transparentMode = 0;    // 1 an object, 2 the menu properties dialog
};

// The settings file keeps colours with red in the low byte, green next, blue in the third.
constexpr QRgb StoredColourToRgb(std::int32_t stored) {
  const auto v = static_cast<std::uint32_t>(stored);
  return qRgb(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
              static_cast<int>((v >> 16) & 0xFF));
}
constexpr std::int32_t RgbToStoredColour(QRgb colour) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(qRed(colour)) |
                                   (static_cast<std::uint32_t>(qGreen(colour)) << 8) |
                                   (static_cast<std::uint32_t>(qBlue(colour)) << 16));
}

using StoredCustomColours = std::array<std::int32_t, kCustomColourSlots>;

// The custom colours and the palette index as the settings file keeps them, and back.
inline void TakeStoredColours(ColourValues& values, const StoredCustomColours& stored,
                              int colourPaletteIndex) {
  for (std::size_t i = 0; i < stored.size(); ++i) {
    values.customColours[i] = StoredColourToRgb(stored[i]);
  }
  values.colourPaletteIndex = colourPaletteIndex;
}
inline StoredCustomColours StoredCustomColoursOf(const ColourValues& values) {
  StoredCustomColours stored{};
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i] = RgbToStoredColour(values.customColours[i]);
  }
  return stored;
}

}  // namespace corvale::editor
