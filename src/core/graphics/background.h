#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/foundation/bitmap.h"
#include "core/graphics/palette.h"

// The background wizard's picture: plain, gradient or photo background, raised border, title
// banner and the title with its shadow. Pure pixel work; the editor measures and draws the text.
namespace corvale::core {

// Slider limits of the wizard.
inline constexpr int kBackgroundMinWidth = 60;
inline constexpr int kBackgroundMaxWidth = 800;
inline constexpr int kBackgroundMinHeight = 40;
inline constexpr int kBackgroundMaxHeight = 600;
inline constexpr int kBorderThicknessMin = 1;
inline constexpr int kBorderThicknessMax = 30;
inline constexpr int kShadowDepthMax = 8;
inline constexpr int kBannerBorderMax = 8;
// What a photo background shows when its file is gone.
inline constexpr RgbColour kMissingPhotoColour{236, 233, 216};

enum class BackgroundKind { kSingle, kGradient, kPhoto };
// In the order of Combo1000.
enum class GradientDirection { kDiagonalLeftToRight, kVertical, kDiagonalRightToLeft, kHorizontal };
enum class BorderKind { kNone, kBevelled, kRounded };
enum class TitleAlignment { kLeft, kCenter, kRight };
enum class BannerKind { kNone, kSingle, kGradient };
// In the order of Combo1001.
enum class BannerDirection {
  kCenterOut,
  kOutsideIn,
  kVertical,
  kHorizontal,
  kDiagonalRightToLeft,
  kDiagonalLeftToRight
};

inline constexpr std::array<std::string_view, 4> kGradientDirectionNames = {
    "Diagonal Left to Right", "Vertical", "Diagonal Right to Left", "Horizontal"};
inline constexpr std::array<std::string_view, 6> kBannerDirectionNames = {"Center Out",
                                                                          "Outside In",
                                                                          "Vertical",
                                                                          "Horizontal",
                                                                          "Diagonal Right to Left",
                                                                          "Diagonal Left to Right"};

// The wizard's choices, with its defaults. Font name, size and style stay with the editor,
// which measures and draws the title (TitleText).
struct BackgroundSettings {
  int width = 440;
  int height = 320;
  bool lockAspectRatio = true;
  bool highQualityScaling = false;
  BackgroundKind backgroundKind = BackgroundKind::kGradient;
  RgbColour singleColour{252, 252, 254};
  RgbColour gradientStart{252, 252, 254};
  RgbColour gradientEnd{242, 239, 221};
  GradientDirection gradientDirection = GradientDirection::kVertical;
  BorderKind borderKind = BorderKind::kRounded;
  int borderThickness = 6;
  TitleAlignment titleAlignment = TitleAlignment::kLeft;
  RgbColour titleColour{255, 255, 255};
  bool titleShadow = false;
  int shadowDepth = 1;
  BannerKind bannerKind = BannerKind::kGradient;
  RgbColour bannerColour{0, 102, 204};
  RgbColour bannerStart{0, 153, 255};
  RgbColour bannerEnd{180, 226, 255};
  BannerDirection bannerDirection = BannerDirection::kHorizontal;
  bool fadeToBackground = false;
  bool bannerBorder = false;  // Option6001 "Single"
  RgbColour bannerBorderColour{51, 51, 102};
  bool createBox = false;
  int bannerBorderThickness = 1;
};

// The measured title and the editor's way of drawing it (transparent background) into a picture.
struct TitleText {
  int width = 0;
  int height = 0;
  int capitalHeight = 0;  // height of "T" in the title font; sizes the banner
  std::function<void(Bitmap& picture, int x, int y, RgbColour colour)> draw;
};

// Resizes a photo: the fast routine, or the smooth one when `smooth` is set.
using PhotoScaler = std::function<Bitmap(const Bitmap& source, int width, int height, bool smooth)>;

class Scaler;
// The wizard's scaler: ScaleSmooth or ScaleFast of the given Scaler, which keeps its cache.
// PhotoBackground calls it only for a new photo or a new size, so every call counts as a new
// source.
PhotoScaler PhotoScalerFor(Scaler& scaler);

// The photo the wizard last loaded and what it was last scaled to.
struct PhotoState {
  Bitmap source;            // empty: the file is missing
  bool sourceIsNew = true;  // set when a different file has been loaded
  int scaledWidth = 0;
  int scaledHeight = 0;
  Bitmap scaled;
};

struct PictureSize {
  int width = 0;
  int height = 0;
  bool operator==(const PictureSize&) const = default;
};

// Lock Aspect Ratio on loading a photo: the width follows the photo (within the slider), the
// height the photo's proportion of that width (nearest, halves to even, within the slider).
PictureSize LockedPhotoSize(int photoWidth, int photoHeight);
// Lock Aspect Ratio while a slider moves: the other side follows (nearest, halves to even).
int LockedHeightForWidth(int photoWidth, int photoHeight, int width);
int LockedWidthForHeight(int photoWidth, int photoHeight, int height);

// s: 0 without a border, else the thickness limited to half the width and half the height.
int BorderSize(const BackgroundSettings& settings);

void FillSingle(Bitmap& picture, RgbColour colour);
void FillGradient(Bitmap& picture, RgbColour start, RgbColour end, GradientDirection direction);
// The photo scaled to width x height; scales again only for a new photo or another size. Without
// a photo (or a scaler) the picture shows kMissingPhotoColour.
Bitmap PhotoBackground(PhotoState& photo, int width, int height, bool smooth,
                       const PhotoScaler& scale);
// Raised edge of `size` rings, lit from the top left.
void DrawBorder(Bitmap& picture, BorderKind kind, int size);

// Inclusive columns left..right and rows top..bottom.
struct BannerRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const BannerRect&) const = default;
};
BannerRect BannerRectangle(const BackgroundSettings& settings, int pictureWidth, int borderSize,
                           int capitalHeight);
void FillBanner(Bitmap& picture, const BackgroundSettings& settings, const BannerRect& banner);
void DrawBannerBorder(Bitmap& picture, const BackgroundSettings& settings,
                      const BannerRect& banner);

struct TitlePoint {
  int x = 0;
  int y = 0;
  bool operator==(const TitlePoint&) const = default;
};
TitlePoint TitlePosition(const BackgroundSettings& settings, int pictureWidth, int borderSize,
                         int textWidth);
// Darkens rows top..bottom from column left to the right edge by the shadow picture's blue:
// white keeps the pixel, black leaves 66 %.
void DarkenUnderShadow(Bitmap& picture, const Bitmap& shadow, int left, int top, int bottom);
// The shadow (when on) and the title itself.
void DrawTitle(Bitmap& picture, const BackgroundSettings& settings, int borderSize,
               const TitleText& title);

// Background, border and banner: everything but the title, so a change of the title text alone
// can be drawn on a copy of this. Width and height are held to the sliders' ranges.
struct Backdrop {
  Bitmap picture;
  int borderSize = 0;
};
Backdrop RenderBackdrop(const BackgroundSettings& settings, PhotoState& photo,
                        const PhotoScaler& scale, int capitalHeight);
// The whole picture.
Bitmap RenderBackground(const BackgroundSettings& settings, PhotoState& photo,
                        const PhotoScaler& scale, const TitleText& title);

}  // namespace corvale::core
