/*
 * Builds the pictures of a colour chooser and reads colours back from them. BuildColourField sets
 * each column's colour from HueStripColour: 360 hue columns in six segments of 60, black at column
 * 360 and grey after it. Each row of a column is then shaded towards white above the middle row
 * and towards black below it. MixSaturation blends that field pixel by pixel with the grey ramp
 * from BuildGreyRamp, so both must be built at the same size. PickFieldColour reads one pixel of
 * the result.
 */
#include "core/graphics/colourfield.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/graphics/backgroundpixels.h"

namespace corvale::core {

using namespace background_pixels;

namespace {

constexpr int kSegment = 60;

// The rising and falling channel at step j of a segment.
std::uint8_t Rising(int j) { return Cut((j + 1) / 60.0 * 255); }
// Before Cut, Rising(59) is 255 and Falling(59) is 0, so each segment ends on the channel value
// that the next segment holds constant.
std::uint8_t Falling(int j) { return Cut((59 - j) / 60.0 * 255); }

// Upper rows towards white, lower rows towards black, the middle row unchanged.
std::uint32_t ShadeForRow(RgbColour colour, int row, int height) {
  // With height 209, e is 105, so row 104 (row + 1 == e) gets f = 0 and keeps the colour
  // unchanged. Row 0 gets f = 104/105, close to white, and row 208 gets f = -104/105, close to
  // black.
  const int e = height / 2 + 1;
  const double f = -static_cast<double>((row + 1) - e) / e;
  const double t = std::abs(f);
  // A positive f blends the channel towards 255 by t. A negative or zero f only scales the channel
  // down by 1 - t.
  const auto shade = [&](int c) { return f > 0 ? (1 - t) * c + t * 255 : (1 - t) * c; };
  return PixelValue(Cut(shade(colour.red)), Cut(shade(colour.green)), Cut(shade(colour.blue)));
}

}  // namespace

RgbColour HueStripColour(int column) {
  // Negative columns and columns past 360 give black. Column 360 gives black as well, so in
  // BuildColourField only columns above 360 come out grey.
  if (column < 0 || column > kHueColumns) return {0, 0, 0};
  if (column == kHueColumns) return {0, 0, 0};
  const int j = column % kSegment;
  switch (column / kSegment) {
    case 0:
      return {255, Rising(j), 0};
    case 1:
      return {Falling(j), 255, 0};
    case 2:
      return {0, 255, Rising(j)};
    case 3:
      return {0, Falling(j), 255};
    case 4:
      return {Rising(j), 0, 255};
    default:
      return {255, 0, Falling(j)};
  }
}

Bitmap BuildColourField(int width, int height) {
  Bitmap field(width, height);
  for (int x = 0; x < width; ++x) {
    // Every row of a column shares one unshaded colour, and ShadeForRow varies it by row.
    const RgbColour colour = x > kHueColumns ? RgbColour{128, 128, 128} : HueStripColour(x);
    for (int y = 0; y < height; ++y) field.At(x, y) = ShadeForRow(colour, y, height);
  }
  return field;
}

Bitmap BuildGreyRamp(int width, int height) {
  Bitmap ramp(width, height);
  for (int y = 0; y < height; ++y) {
    // The top row gives 255 * (1 - 1/height), for example about 253.8 at height 209, and the
    // bottom row gives exactly 0.
    const std::uint8_t level = Cut((1.0 - static_cast<double>(y + 1) / height) * 255);
    std::fill_n(ramp.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                PixelValue(level, level, level));
  }
  return ramp;
}

Bitmap MixSaturation(const Bitmap& field, const Bitmap& greyRamp, int saturationPosition) {
  // The position is clamped to 0..100 first, so 150 acts as 100 and shows the plain field.
  const double q = std::clamp(saturationPosition, 0, kSaturationMax) / 100.0;
  // If the two pictures differ in size, the field is returned unmixed at any slider position.
  if (greyRamp.width != field.width || greyRamp.height != field.height) return field;
  Bitmap display(field.width, field.height);
  for (std::size_t i = 0; i < field.pixels.size(); ++i) {
    const std::uint32_t colour = field.pixels[i];
    const std::uint32_t grey = greyRamp.pixels[i];
    const auto mix = [q](int c, int g) { return Cut(q * c + (1 - q) * g); };
    display.pixels[i] = PixelValue(mix(Red(colour), Red(grey)), mix(Green(colour), Green(grey)),
                                   mix(Blue(colour), Blue(grey)));
  }
  return display;
}

RgbColour PickFieldColour(const Bitmap& display, int x, int y) {
  // This check must come before the clamps, because an empty picture would make width - 1
  // negative.
  if (display.Empty()) return {0, 0, 0};
  const std::uint32_t pixel =
      display.At(std::clamp(x, 0, display.width - 1), std::clamp(y, 0, display.height - 1));
  return {static_cast<std::uint8_t>(Red(pixel)), static_cast<std::uint8_t>(Green(pixel)),
          static_cast<std::uint8_t>(Blue(pixel))};
}

}  // namespace corvale::core
