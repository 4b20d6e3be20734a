/*
 * Builds the background wizard's picture in a fixed order. RenderBackdrop holds the size to the
 * slider ranges, fills the canvas with a single colour, a gradient or the cached scaled photo, and
 * draws the raised border. It then hands the banner rectangle, fill and border to the banner code,
 * and RenderBackground draws the title last. PhotoState carries across calls, so a photo is scaled
 * only when it is new or the size changes. The locked-size helpers round halves to even before
 * clamping.
 */
#include "core/graphics/background.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/graphics/backgroundpixels.h"
#include "core/graphics/scaling.h"

namespace corvale::core {

using namespace background_pixels;

namespace {

// Nearest integer with halves to the even neighbour (the default rounding mode).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// Clamps to the slider range, e.g. 900 becomes 800 and 30 becomes 60.
int LimitWidth(int width) { return std::clamp(width, kBackgroundMinWidth, kBackgroundMaxWidth); }
int LimitHeight(int height) {
  return std::clamp(height, kBackgroundMinHeight, kBackgroundMaxHeight);
}

// Returns t, with 0 at the start colour. Vertical and horizontal stop at (n - 1) / n and never
// reach 1. The diagonals divide by width + height, so on 440 x 320 the bottom-right pixel gets
// (439 + 319) / 760, about 0.997. Right to left starts at 440 / 760 in the top-left corner and at
// 1 / 760 in the top-right corner.
double GradientPosition(GradientDirection direction, int x, int y, int width, int height) {
  const double sum = static_cast<double>(width) + height;
  switch (direction) {
    case GradientDirection::kDiagonalLeftToRight:
      return (x + y) / sum;
    case GradientDirection::kVertical:
      return static_cast<double>(y) / height;
    case GradientDirection::kDiagonalRightToLeft:
      return (width + y - x) / sum;
    case GradientDirection::kHorizontal:
      return static_cast<double>(x) / width;
  }
  // Reached only for a value outside the four listed directions.
  return 0.0;
}

// Towards white: e x channel + (1 - e) x 255.
void LightenPixel(Bitmap& picture, int x, int y, double e) {
  // Example: e = 0.5 and channel 100 give 50 + 127.5 = 177.5, which Cut truncates to 177.
  const double lift = (1.0 - e) * 255.0;
  picture.At(x, y) = MapChannels(picture.At(x, y), [=](int c) { return e * c + lift; });
}

// Towards black: e x channel.
void DarkenPixel(Bitmap& picture, int x, int y, double e) {
  // Example: e = 0.5 and channel 201 give 100.5, which becomes 100.
  picture.At(x, y) = MapChannels(picture.At(x, y), [=](int c) { return e * c; });
}

// Bevelled rings all use 0.5. Rounded rings run from 0 on the outer ring (pure white or black)
// towards 1 inwards; with size 3 the factors are 0, 1/3 and 2/3.
double RingFactor(BorderKind kind, int ring, int size) {
  return kind == BorderKind::kBevelled ? 0.5 : static_cast<double>(ring) / size;
}

}  // namespace

// The height follows the clamped width, not the photo's own width. A 1600 x 1200 photo gives width
// 800 and height 600; a 1000 x 100 photo gives 800 x 80.
PictureSize LockedPhotoSize(int photoWidth, int photoHeight) {
  const int width = LimitWidth(photoWidth);
  return {width, LockedHeightForWidth(photoWidth, photoHeight, width)};
}

// A photo without a positive size gives the minimum height. Example: a photo 2 wide and 5 high at
// width 61 gives 152.5, which rounds to 152 and lies within the slider.
int LockedHeightForWidth(int photoWidth, int photoHeight, int width) {
  if (photoWidth <= 0 || photoHeight <= 0) return kBackgroundMinHeight;
  return LimitHeight(RoundEven(static_cast<double>(photoHeight) / photoWidth * width));
}

// Mirrors LockedHeightForWidth: the photo's width-to-height ratio times the height, rounded half
// to even, then clamped to the width slider.
int LockedWidthForHeight(int photoWidth, int photoHeight, int height) {
  if (photoWidth <= 0 || photoHeight <= 0) return kBackgroundMinWidth;
  return LimitWidth(RoundEven(static_cast<double>(photoWidth) / photoHeight * height));
}

// The result is never negative. Example: thickness 30 on 60 x 40 gives min(30, 30, 20) = 20.
// RenderBackdrop passes already clamped sizes.
int BorderSize(const BackgroundSettings& settings) {
  if (settings.borderKind == BorderKind::kNone) return 0;
  return std::max(0, std::min({settings.borderThickness, settings.width / 2, settings.height / 2}));
}

void FillSingle(Bitmap& picture, RgbColour colour) {
  std::fill(picture.pixels.begin(), picture.pixels.end(), RgbPixel(colour));
}

// The early return keeps GradientPosition from dividing by a zero width or height. The end colour
// is packed once, outside the loops.
void FillGradient(Bitmap& picture, RgbColour start, RgbColour end, GradientDirection direction) {
  if (picture.Empty()) return;
  const std::uint32_t endPixel = RgbPixel(end);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double t = GradientPosition(direction, x, y, picture.width, picture.height);
      picture.At(x, y) = Blend(t, start, endPixel);
    }
  }
}

// Without a photo or a scaler, a new bitmap is filled and the PhotoState is left untouched.
// Otherwise the cache is refreshed when the photo is new, the size differs or the last result was
// empty. The size and flag are recorded, so the next call with the same size reuses photo.scaled.
Bitmap PhotoBackground(PhotoState& photo, int width, int height, bool smooth,
                       const PhotoScaler& scale) {
  if (photo.source.Empty() || !scale) {
    Bitmap missing(width, height);
    FillSingle(missing, kMissingPhotoColour);
    return missing;
  }
  const bool sizeChanged = width != photo.scaledWidth || height != photo.scaledHeight;
  if (photo.sourceIsNew || sizeChanged || photo.scaled.Empty()) {
    photo.scaled = scale(photo.source, width, height, smooth);
    photo.scaledWidth = width;
    photo.scaledHeight = height;
    photo.sourceIsNew = false;
  }
  return photo.scaled;
}

void DrawBorder(Bitmap& picture, BorderKind kind, int size) {
  if (kind == BorderKind::kNone) return;
  const int width = picture.width;
  const int height = picture.height;
  // Limits the size again, so that a caller passing a larger size cannot have rings from opposite
  // sides cross.
  size = std::min({size, width / 2, height / 2});
  // All rows first, then all columns: the corners end lit on the left, shaded on the right.
  for (int ring = 0; ring < size; ++ring) {
    // Each ring paints row ring and row height - 1 - ring, from column ring to width - 1 - ring;
    // the second loop does the same for columns. Corner pixels are therefore changed by both
    // passes.
    const double e = RingFactor(kind, ring, size);
    for (int x = ring; x <= width - 1 - ring; ++x) {
      LightenPixel(picture, x, ring, e);
      DarkenPixel(picture, x, height - 1 - ring, e);
    }
  }
  for (int ring = 0; ring < size; ++ring) {
    const double e = RingFactor(kind, ring, size);
    for (int y = ring; y <= height - 1 - ring; ++y) {
      LightenPixel(picture, ring, y, e);
      DarkenPixel(picture, width - 1 - ring, y, e);
    }
  }
}

Backdrop RenderBackdrop(const BackgroundSettings& chosen, PhotoState& photo,
                        const PhotoScaler& scale, int capitalHeight) {
  // The sliders keep the size in range; a settings record from elsewhere is held to the same.
  BackgroundSettings settings = chosen;
  // Clamping a copy keeps the caller's settings as they were. Every later step, including
  // BorderSize, sees the clamped size.
  settings.width = LimitWidth(settings.width);
  settings.height = LimitHeight(settings.height);
  Backdrop backdrop;
  backdrop.picture = Bitmap(settings.width, settings.height);
  switch (settings.backgroundKind) {
    case BackgroundKind::kSingle:
      FillSingle(backdrop.picture, settings.singleColour);
      break;
    case BackgroundKind::kGradient:
      FillGradient(backdrop.picture, settings.gradientStart, settings.gradientEnd,
                   settings.gradientDirection);
      break;
    case BackgroundKind::kPhoto:
      // The photo path replaces the canvas made above with the scaler's result.
      backdrop.picture = PhotoBackground(photo, settings.width, settings.height,
                                         settings.highQualityScaling, scale);
      break;
  }
  backdrop.borderSize = BorderSize(settings);
  DrawBorder(backdrop.picture, settings.borderKind, backdrop.borderSize);
  // Takes the width from the picture itself, so the banner spans whatever width the photo picture
  // actually has.
  const BannerRect banner =
      BannerRectangle(settings, backdrop.picture.width, backdrop.borderSize, capitalHeight);
  FillBanner(backdrop.picture, settings, banner);
  DrawBannerBorder(backdrop.picture, settings, banner);
  return backdrop;
}

// capitalHeight sizes the banner before the title is drawn over it. The title is drawn last, so it
// lies on top of banner and border.
Bitmap RenderBackground(const BackgroundSettings& settings, PhotoState& photo,
                        const PhotoScaler& scale, const TitleText& title) {
  Backdrop backdrop = RenderBackdrop(settings, photo, scale, title.capitalHeight);
  DrawTitle(backdrop.picture, settings, backdrop.borderSize, title);
  return std::move(backdrop.picture);
}

PhotoScaler PhotoScalerFor(Scaler& scaler) {
  // Captures the Scaler by reference, so that Scaler has to outlive the returned function. Each
  // call creates a fresh target bitmap for the chosen routine to fill.
  return [&scaler](const Bitmap& source, int width, int height, bool smooth) {
    Bitmap target;
    if (smooth) {
      scaler.ScaleSmooth(source, target, width, true, height);
    } else {
      scaler.ScaleFast(source, target, width, true, height);
    }
    return target;
  };
}

}  // namespace corvale::core
