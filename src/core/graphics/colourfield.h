#pragma once

#include <cstdint>

#include "core/foundation/bitmap.h"
#include "core/graphics/palette.h"

// The colour drop-down's colour field: a hue strip shaded towards white above and black below,
// mixed with a grey ramp by the saturation slider.
namespace corvale::core {

inline constexpr int kColourFieldWidth = 380;
inline constexpr int kColourFieldHeight = 209;
inline constexpr int kHueColumns = 360;
inline constexpr int kSaturationMax = 100;

// The unshaded colour of strip column `column`: six segments of 60 hues, then black at 360 and
// grey beyond.
RgbColour HueStripColour(int column);
// The hue strip over every row, shaded by row.
Bitmap BuildColourField(int width = kColourFieldWidth, int height = kColourFieldHeight);
// Rows of grey from near white at the top to black at the bottom.
Bitmap BuildGreyRamp(int width = kColourFieldWidth, int height = kColourFieldHeight);
// What the field shows at saturation slider position 0-100 (100: the field, 0: the ramp).
Bitmap MixSaturation(const Bitmap& field, const Bitmap& greyRamp, int saturationPosition);
// The colour under the pointer, the point held to the field (a drag may leave it).
RgbColour PickFieldColour(const Bitmap& display, int x, int y);

}  // namespace corvale::core
