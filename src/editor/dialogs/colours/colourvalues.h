#pragma once

#include <QRgb>
#include <array>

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

}  // namespace corvale::editor
