/*
 * Lays out and paints the title banner, its border lines and the title with its optional shadow,
 * on a picture whose background is already drawn. BannerRectangle derives an inclusive rectangle
 * from the border size, the banner border thickness and the capital height. FillBanner paints it
 * plain or as a gradient, and DrawBannerBorder adds lines just outside it. TitlePosition places
 * the text relative to the same edges. DrawTitle draws the shadow into a white scratch picture and
 * lets DarkenUnderShadow apply it before the title goes on top.
 */
#include <algorithm>
#include <cmath>

#include "core/graphics/background.h"
#include "core/graphics/backgroundpixels.h"

// The title banner, its border and the title with its shadow.
namespace corvale::core {

using namespace background_pixels;

namespace {

// A banner one pixel wide or high has no extent to spread a gradient over; its share is 0.
double Ratio(double numerator, double denominator) {
  return denominator == 0.0 ? 0.0 : numerator / denominator;
}

// The banner border's thickness counts only when the border is on. The box also needs createBox,
// and both flags are required before the rectangle is narrowed.
int BannerBorderThickness(const BackgroundSettings& settings) {
  return settings.bannerBorder ? settings.bannerBorderThickness : 0;
}

bool BoxedBanner(const BackgroundSettings& settings) {
  return settings.bannerBorder && settings.createBox;
}

// Where pixel (x, y) lies in the banner gradient, 0 at the start colour, 1 at the end colour.
double BannerPosition(BannerDirection direction, double dx, double dy, double w, double h) {
  // u is the mean of the horizontal and vertical distances from the centre, each scaled to 0..1.
  // On a 100 x 20 banner, (50, 10) gives 0, (0, 0) gives 1 and (100, 10) gives 0.5. v runs from 0
  // at the top-left to 1 at the bottom-right.
  const double u = (std::abs(Ratio(dx - w / 2, w / 2)) + std::abs(Ratio(dy - h / 2, h / 2))) / 2;
  const double v = Ratio(dx + dy, w + h);
  switch (direction) {
    case BannerDirection::kCenterOut:
      return u;
    case BannerDirection::kOutsideIn:
      return 1.0 - u;
    case BannerDirection::kVertical:
      return Ratio(dy, h);
    case BannerDirection::kHorizontal:
      return Ratio(dx, w);
    case BannerDirection::kDiagonalRightToLeft:
      return v;
    case BannerDirection::kDiagonalLeftToRight:
      return 1.0 - v;
  }
  return 0.0;
}

void FillBannerGradient(Bitmap& picture, const BackgroundSettings& settings, BannerRect area) {
  // Fading downwards runs past the box so the banner melts into the background.
  if (settings.fadeToBackground && settings.bannerDirection == BannerDirection::kVertical) {
    // The bottom row index itself is scaled, not the height, e.g. bottom 40 becomes 60. h grows
    // with it, and rows past the picture are clipped below. area is a copy, so the caller's
    // rectangle is unchanged.
    area.bottom = static_cast<int>(area.bottom * 1.5);
  }
  const double w = area.right - area.left;
  const double h = area.bottom - area.top;
  const std::uint32_t endPixel = RgbPixel(settings.bannerEnd);
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, picture.height - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, picture.width - 1); ++x) {
      const double t = BannerPosition(settings.bannerDirection, x - area.left, y - area.top, w, h);
      // When fading, the end colour is the pixel already there, so t = 1 leaves the background.
      // Example: t = 0.5 with start channel 0 over background 200 gives 100.
      const std::uint32_t end = settings.fadeToBackground ? picture.At(x, y) : endPixel;
      picture.At(x, y) = Blend(t, settings.bannerStart, end);
    }
  }
}

// Clips to the picture: a row outside it is skipped and the column range is cut. Border lines
// beyond the edges simply vanish.
void PaintRow(Bitmap& picture, int y, int left, int right, std::uint32_t colour) {
  if (y < 0 || y >= picture.height) return;
  for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x) {
    picture.At(x, y) = colour;
  }
}

void PaintColumn(Bitmap& picture, int x, int top, int bottom, std::uint32_t colour) {
  if (x < 0 || x >= picture.width) return;
  for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y) {
    picture.At(x, y) = colour;
  }
}

}  // namespace

// Example: s = 6, k = 0, capital height 12 and width 440 give columns 9..430 and rows 9..25. With
// a box of k = 2, it becomes 11..428 by 11..27, and the border columns 9, 10, 429 and 430 keep the
// outer edge at 9..430.
BannerRect BannerRectangle(const BackgroundSettings& settings, int pictureWidth, int borderSize,
                           int capitalHeight) {
  const int s = borderSize;
  const int k = BannerBorderThickness(settings);
  BannerRect banner{s + 3, s + 3 + k, pictureWidth - s - 4, capitalHeight + s + 7 + k};
  if (BoxedBanner(settings)) {
    banner.left += k;
    banner.right -= k;
  }
  return banner;
}

// kNone leaves the picture unchanged, but DrawBannerBorder may still draw lines around the empty
// rectangle.
void FillBanner(Bitmap& picture, const BackgroundSettings& settings, const BannerRect& banner) {
  switch (settings.bannerKind) {
    case BannerKind::kNone:
      return;
    case BannerKind::kSingle:
      for (int y = banner.top; y <= banner.bottom; ++y) {
        PaintRow(picture, y, banner.left, banner.right, RgbPixel(settings.bannerColour));
      }
      return;
    case BannerKind::kGradient:
      FillBannerGradient(picture, settings, banner);
      return;
  }
}

// Line i lies i + 1 pixels outside the rectangle. Rows span only left..right. The boxed columns
// reach k rows above and below, which fills the corners. With k = 0 nothing is drawn.
void DrawBannerBorder(Bitmap& picture, const BackgroundSettings& settings,
                      const BannerRect& banner) {
  const int k = BannerBorderThickness(settings);
  const std::uint32_t colour = RgbPixel(settings.bannerBorderColour);
  for (int i = 0; i < k; ++i) {
    PaintRow(picture, banner.top - 1 - i, banner.left, banner.right, colour);
    PaintRow(picture, banner.bottom + 1 + i, banner.left, banner.right, colour);
    if (BoxedBanner(settings)) {
      PaintColumn(picture, banner.left - 1 - i, banner.top - k, banner.bottom + k, colour);
      PaintColumn(picture, banner.right + 1 + i, banner.top - k, banner.bottom + k, colour);
    }
  }
}

// The title top is s + 5 + k, two rows below the banner top s + 3 + k. Centred text ignores the
// border, with integer halving. Right-aligned example: width 440, text 100, s = 6 gives x = 327.
TitlePoint TitlePosition(const BackgroundSettings& settings, int pictureWidth, int borderSize,
                         int textWidth) {
  const int s = borderSize;
  TitlePoint point{0, s + 5 + BannerBorderThickness(settings)};
  switch (settings.titleAlignment) {
    case TitleAlignment::kLeft:
      point.x = s + 9;
      break;
    case TitleAlignment::kCenter:
      point.x = (pictureWidth - textWidth) / 2;
      break;
    case TitleAlignment::kRight:
      point.x = pictureWidth - textWidth - s - 7;
      break;
  }
  // When boxed this equals k, matching the rectangle's shift of k to the right.
  if (BoxedBanner(settings)) point.x += settings.bannerBorderThickness;
  return point;
}

void DarkenUnderShadow(Bitmap& picture, const Bitmap& shadow, int left, int top, int bottom) {
  // Rows run to bottom inclusive and columns to the right edge of the narrower picture, so the two
  // pictures may differ in size.
  const int lastRow = std::min({bottom, picture.height - 1, shadow.height - 1});
  const int lastColumn = std::min(picture.width, shadow.width) - 1;
  for (int y = std::max(top, 0); y <= lastRow; ++y) {
    for (int x = std::max(left, 0); x <= lastColumn; ++x) {
      // The factor runs from 0.66 where the shadow is black to 1 where it is white. Example:
      // channel 200 under black becomes 132.
      const double factor = Blue(shadow.At(x, y)) / 255.0 * 0.34 + 0.66;
      picture.At(x, y) = MapChannels(picture.At(x, y), [=](int c) { return c * factor; });
    }
  }
}

void DrawTitle(Bitmap& picture, const BackgroundSettings& settings, int borderSize,
               const TitleText& title) {
  // Without a drawing function, neither the shadow nor the title is drawn.
  if (!title.draw) return;
  const TitlePoint at = TitlePosition(settings, picture.width, borderSize, title.width);
  if (settings.titleShadow) {
    const int d = settings.shadowDepth;
    // The scratch picture matches the target's size, is white and receives the title in black,
    // offset by the depth. Only its blue channel is read afterwards.
    Bitmap shadow(picture.width, picture.height, RgbPixel({255, 255, 255}));
    title.draw(shadow, at.x + d, at.y + d, RgbColour{0, 0, 0});
    DarkenUnderShadow(picture, shadow, at.x + d, at.y + d, at.y + d + title.height);
  }
  // Drawn at the unshifted point after the darkening, so the title covers the shadow's upper-left
  // part.
  title.draw(picture, at.x, at.y, settings.titleColour);
}

}  // namespace corvale::core
