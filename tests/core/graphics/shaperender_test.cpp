/*
 * Checks RenderShape, which draws a TZVButton's shape parameters into an RGBA picture and stores
 * it as PNG bytes in objectImage. Shape holds the test defaults: a 10 x 10 square, 1-pixel blue
 * outline, solid red fill and full opacity. ShapeButton copies a Shape onto a button, and Rendered
 * renders it and decodes the PNG back. The cases cover types 1 to 6, gradient and empty fills,
 * antialiased circle edges, opacity, rejected sizes, and PlotPixel writing straight into a
 * TBmpArray.
 */
#include "core/graphics/shaperender.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/pngcodec.h"

namespace corvale::core {
namespace {

// Colours as a menu object holds them: red in the low byte.
constexpr std::int32_t kRed = 0x0000FF;
// In this form 0xFF0000 is blue, so decoded RGBA shows it as {0, 0, 255}.
constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0x000000;

// The tests use type 1 for a horizontal line, 2 vertical line, 3 rounded rectangle, 4 rectangle, 5
// circle and 6 oval; 0 and 7 draw nothing. fillStyle 0 means no fill, 1 solid and 2 gradient.
struct Shape {
  std::int32_t width = 10;
  std::int32_t height = 10;
  std::int32_t type = 4;
  std::int32_t thickness = 1;
  std::int32_t fillStyle = 1;
  std::int32_t rounding = 0;
  std::int32_t fill = kRed;
  std::int32_t gradient = kBlack;
  double fillOpacity = 1.0;
  double lineOpacity = 1.0;
};

TZVButton ShapeButton(const Shape& shape) {
  TZVButton button;
  button.width = shape.width;
  button.height = shape.height;
  button.shapeParams.shapeType = shape.type;
  button.shapeParams.lineThickness = shape.thickness;
  // The outline is always blue, so outline and fill pixels can be told apart by colour.
  button.shapeParams.lineColour = kBlue;
  button.shapeParams.fillStyle = shape.fillStyle;
  button.shapeParams.fillColour = shape.fill;
  button.shapeParams.gradientColour = shape.gradient;
  button.shapeParams.cornerRounding = shape.rounding;
  button.fillOpacity = shape.fillOpacity;
  button.lineOpacity = shape.lineOpacity;
  return button;
}

// The rendered picture as RGBA pixels, read back from the PNG the button keeps.
RgbaImage Rendered(const Shape& shape) {
  TZVButton button = ShapeButton(shape);
  // EXPECT rather than ASSERT lets the helper return; on failure it returns an empty image, and
  // callers check the byte count before reading pixels.
  EXPECT_TRUE(RenderShape(button));
  EXPECT_EQ(button.objectImage.width, shape.width);
  EXPECT_EQ(button.objectImage.height, shape.height);
  std::optional<RgbaImage> image = DecodePng(button.objectImage.data);
  EXPECT_TRUE(image.has_value());
  return image.value_or(RgbaImage{});
}

struct Rgba {
  int red, green, blue, alpha;
  bool operator==(const Rgba&) const = default;
};

void PrintTo(const Rgba& pixel, std::ostream* out) {
  *out << "rgba(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", " << pixel.alpha
       << ")";
}

Rgba PixelAt(const RgbaImage& image, int x, int y) {
  // Four bytes per pixel, in rows, with x and y not checked against the image.
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// The alpha values of the 7 x 7 pixels around (x, y), for failure messages.
std::string AlphaAround(const RgbaImage& image, int x, int y) {
  std::ostringstream out;
  out << "alpha around (" << x << ", " << y << "):\n";
  // A 7 x 7 window: "." marks cells outside the image and brackets mark the centre pixel.
  for (int row = y - 3; row <= y + 3; ++row) {
    for (int col = x - 3; col <= x + 3; ++col) {
      if (col < 0 || row < 0 || col >= image.width || row >= image.height) {
        out << "   .";
      } else {
        out << (col == x && row == y ? "  [" : "   ") << PixelAt(image, col, row).alpha
            << (col == x && row == y ? "]" : "");
      }
    }
    out << "\n";
  }
  return out.str();
}

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kOutline{0, 0, 255, 255};
constexpr Rgba kFill{255, 0, 0, 255};

struct PixelCase {
  std::string name;
  Shape shape;
  int x, y;
  Rgba expected;
};

void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

class ShapePixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ShapePixel, HasTheDrawnColourAndOpacity) {
  const PixelCase& c = GetParam();
  const RgbaImage image = Rendered(c.shape);
  ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(c.shape.width * c.shape.height * 4));
  const Rgba got = PixelAt(image, c.x, c.y);
  EXPECT_EQ(got, c.expected) << AlphaAround(image, c.x, c.y);
}

const Shape kSquare{};
// White fades to the default gradient colour, black, down 100 rows.
const Shape kGradient{.width = 100, .height = 100, .fillStyle = 2, .fill = kWhite};
// Rows whose mix lands on an exact half only when 1 - g is kept in single precision.
const Shape kGradientRed10{.height = 20, .fillStyle = 2, .fill = 0x00000A};
const Shape kGradientMixed{.height = 20, .fillStyle = 2, .fill = 0xC86432, .gradient = 0x0A0A00};
const Shape kGradientGrey22{.height = 22, .fillStyle = 2, .fill = 0xC8C8C8, .gradient = kWhite};
const Shape kCircle41{.width = 41, .height = 41, .type = 5, .thickness = 0};
const Shape kCircle43{.width = 43, .height = 43, .type = 5, .thickness = 0};
const Shape kOval{.width = 200, .height = 100, .type = 6, .thickness = 2};
const Shape kRounded{.width = 20, .height = 20, .type = 3, .rounding = 5};
const Shape kHalfOpaque{.fillOpacity = 0.5, .lineOpacity = 0.25};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapePixel,
    ::testing::Values(
        // Square: the outer ring stays clear, then T rings of outline, then the fill.
        PixelCase{"SquareCorner", kSquare, 0, 0, kClear},
        PixelCase{"SquareOutline", kSquare, 1, 1, kOutline},
        PixelCase{"SquareFill", kSquare, 2, 2, kFill},
        PixelCase{"SquareFarOutline", kSquare, 8, 5, kOutline},
        // Gradient white to black over 100 rows: row 50 is Round(127.5) = 128.
        PixelCase{"GradientRow50", kGradient, 50, 50, {128, 128, 128, 255}},
        PixelCase{"GradientRow2", kGradient, 50, 2, {250, 250, 250, 255}},
        PixelCase{"GradientRow97", kGradient, 50, 97, {8, 8, 8, 255}},
        PixelCase{"GradientRed10Row3", kGradientRed10, 5, 3, {8, 0, 0, 255}},
        PixelCase{"GradientRed10Row7", kGradientRed10, 5, 7, {7, 0, 0, 255}},
        PixelCase{"GradientMixedRow3", kGradientMixed, 5, 3, {42, 86, 171, 255}},
        PixelCase{"GradientMixedRow7", kGradientMixed, 5, 7, {33, 69, 134, 255}},
        PixelCase{"GradientGrey22Row5", kGradientGrey22, 5, 5, {213, 213, 213, 255}},
        PixelCase{"GradientGrey22Row9", kGradientGrey22, 5, 9, {222, 222, 222, 255}},
        // Circles: radius 20.5 around (20, 20) and 21.5 around (22, 22); at distance
        // radius - 0.5 the coverage gives Round(127.5) = 128.
        PixelCase{"Circle41Top", kCircle41, 20, 0, {255, 0, 0, 128}},
        PixelCase{"Circle41Left", kCircle41, 0, 20, {255, 0, 0, 128}},
        PixelCase{"Circle41Right", kCircle41, 40, 20, {255, 0, 0, 128}},
        PixelCase{"Circle41Centre", kCircle41, 20, 20, kFill},
        PixelCase{"Circle43Top", kCircle43, 22, 0, kClear},
        PixelCase{"Circle43SecondRow", kCircle43, 22, 1, {255, 0, 0, 128}},
        PixelCase{"Circle43Left", kCircle43, 0, 22, kClear},
        PixelCase{"Circle43Right", kCircle43, 42, 22, kFill},
        // Oval 200 x 100, T = 2: two outline pixels at each end of both axes.
        PixelCase{"OvalLeftEnd", kOval, 0, 50, kClear},
        PixelCase{"OvalLeft1", kOval, 1, 50, kOutline},
        PixelCase{"OvalLeft2", kOval, 2, 50, kOutline}, PixelCase{"OvalLeft3", kOval, 3, 50, kFill},
        PixelCase{"OvalRight199", kOval, 199, 50, kOutline},
        PixelCase{"OvalRight198", kOval, 198, 50, kOutline},
        PixelCase{"OvalRight197", kOval, 197, 50, kFill},
        PixelCase{"OvalTop0", kOval, 100, 0, kClear},
        PixelCase{"OvalTop1", kOval, 100, 1, kOutline},
        PixelCase{"OvalTop2", kOval, 100, 2, kOutline}, PixelCase{"OvalTop3", kOval, 100, 3, kFill},
        PixelCase{"OvalBottom99", kOval, 100, 99, kOutline},
        PixelCase{"OvalBottom98", kOval, 100, 98, kOutline},
        PixelCase{"OvalBottom97", kOval, 100, 97, kFill},
        // Rounded rectangle: corner cut away, bands and middle rows reach the edge.
        PixelCase{"RoundedCorner", kRounded, 0, 0, kClear},
        PixelCase{"RoundedArcTop", kRounded, 4, 0, kOutline},
        PixelCase{"RoundedTopBand", kRounded, 10, 0, kOutline},
        PixelCase{"RoundedInside", kRounded, 10, 1, kFill},
        PixelCase{"RoundedMiddleLeft", kRounded, 0, 10, kOutline},
        PixelCase{"RoundedBottomBand", kRounded, 10, 19, kOutline},
        PixelCase{"RoundedBottomRight", kRounded, 19, 19, kClear},
        // Opacity factors: fill 0.5 gives Round(127.5) = 128, line 0.25 gives 64.
        PixelCase{"HalfOpaqueFill", kHalfOpaque, 5, 5, {255, 0, 0, 128}},
        PixelCase{"QuarterOpaqueLine", kHalfOpaque, 1, 1, {0, 0, 255, 64}}),
    [](const ::testing::TestParamInfo<PixelCase>& param) { return param.param.name; });

// Which rows of every column are opaque outline; all others are transparent.
void ExpectOpaqueRows(const RgbaImage& image, int first, int last) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = y >= first && y <= last;
      ASSERT_EQ(PixelAt(image, x, y), inside ? kOutline : kClear) << AlphaAround(image, x, y);
    }
  }
}

TEST(ShapeRenderer, HorizontalLineCoversItsMiddleRowsInEveryColumn) {
  // A 3-pixel line across 10 rows takes rows 3..5.
  ExpectOpaqueRows(Rendered({.width = 8, .height = 10, .type = 1, .thickness = 3}), 3, 5);
}

TEST(ShapeRenderer, VerticalLineCoversItsMiddleColumnsInEveryRow) {
  // A 2-pixel line across 9 columns takes columns 3 and 4.
  const RgbaImage image = Rendered({.width = 9, .height = 6, .type = 2, .thickness = 2});
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      ASSERT_EQ(PixelAt(image, x, y), x == 3 || x == 4 ? kOutline : kClear)
          << AlphaAround(image, x, y);
    }
  }
}

TEST(ShapeRenderer, UnknownTypesAndEmptyShapesLeaveAClearPicture) {
  // Unknown types 0 and 7, and an oval or rounded rectangle with no outline and no fill, must all
  // leave every RGBA byte 0.
  const std::vector<Shape> shapes = {
      {.width = 12, .height = 7, .type = 0},
      {.width = 12, .height = 7, .type = 7},
      {.width = 30, .height = 20, .type = 6, .thickness = 0, .fillStyle = 0},
      {.width = 30, .height = 20, .type = 3, .thickness = 0, .fillStyle = 0, .rounding = 4}};
  for (const Shape& shape : shapes) {
    const RgbaImage image = Rendered(shape);
    ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(shape.width * shape.height * 4));
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
      ASSERT_EQ(image.rgba[i], 0) << "type " << shape.type << " byte " << i;
    }
  }
}

TEST(ShapeRenderer, UnfilledCircleShowsOnlyItsRing) {
  // Thickness 2 with no fill: the centre stays clear and only the ring shows.
  const RgbaImage image =
      Rendered({.width = 41, .height = 41, .type = 5, .thickness = 2, .fillStyle = 0});
  EXPECT_EQ(PixelAt(image, 20, 20), kClear) << AlphaAround(image, 20, 20);
  EXPECT_EQ(PixelAt(image, 20, 1), kOutline) << AlphaAround(image, 20, 1);
  // Distance 18: Q = 18 - (20.5 - 3) = 0.5, so half the opacity; at 17 nothing is left.
  EXPECT_EQ(PixelAt(image, 20, 2), (Rgba{0, 0, 255, 128})) << AlphaAround(image, 20, 2);
  EXPECT_EQ(PixelAt(image, 20, 3), kClear) << AlphaAround(image, 20, 3);
}

TEST(ShapeRenderer, ShapeWithoutAreaOrTooLargeHasNoPicture) {
  // Zero width, negative height and 100000 x 100000 are all refused. RenderShape returns false and
  // empties objectImage, including the preset bytes {1, 2, 3}.
  for (const auto& [width, height] : {std::pair{0, 5}, {5, -1}, {100000, 100000}}) {
    TZVButton button = ShapeButton({.width = width, .height = height});
    button.objectImage.data = {1, 2, 3};
    EXPECT_FALSE(RenderShape(button)) << width << "x" << height;
    EXPECT_TRUE(button.objectImage.Empty());
  }
}

TEST(ShapeRenderer, PlotPixelIgnoresUncoveredPixelsAndLimitsCoverage) {
  TZVButton button = ShapeButton({.width = 4, .height = 1, .thickness = 1});
  TBmpArray grid;
  grid.width = 4;
  grid.height = 1;
  // The grid is sized before InitBmpArray, and the renderer then writes into it directly.
  InitBmpArray(grid);
  ShapeRenderer renderer(button, grid);
  renderer.PlotPixel(0, 0, 1, 0);     // no coverage: untouched
  renderer.PlotPixel(1, 0, 3, 7);     // both limited to 1: opaque outline
  renderer.PlotPixel(2, 0, -2, 0.5);  // fill at half coverage: Round(127.5)
  renderer.PlotPixel(3, 0, 0.5, 1);   // half outline, half fill
  // The expected values show this grid stores colour with red in the high byte, opposite to the
  // menu form: the blue outline reads 0x0000FF and the red fill reads 0xFF0000.
  EXPECT_EQ(grid.Alpha(0, 0), 0);
  EXPECT_EQ(grid.Colour(0, 0), 0u);
  EXPECT_EQ(grid.Alpha(1, 0), 255);
  EXPECT_EQ(grid.Colour(1, 0), 0x0000FFu);
  EXPECT_EQ(grid.Alpha(2, 0), 128);
  EXPECT_EQ(grid.Colour(2, 0), 0xFF0000u);
  EXPECT_EQ(grid.Alpha(3, 0), 255);
  EXPECT_EQ(grid.Colour(3, 0), 0x7F007Fu);  // 127.5 truncated in both channels
}

}  // namespace
}  // namespace corvale::core
