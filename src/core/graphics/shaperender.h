#pragma once

#include <cstdint>

#include "core/formats/menu.h"
#include "core/foundation/imageblock.h"

// Placed shapes (lines, rectangles, circles, ovals) drawn into a picture with per-pixel opacity.
namespace corvale::core {

// Draws one shape into a grid of the button's size. Every pixel starts transparent black; the
// anti-aliased edges come from each pixel's fractional coverage.
class ShapeRenderer {
 public:
  ShapeRenderer(const TZVButton& button, TBmpArray& grid);

  // Draws the button's shape type; any type other than 1 to 6 draws nothing.
  void Draw();

  // Writes pixel (x, y) from its coverage p and its outline share q (the rest is fill).
  void PlotPixel(std::int32_t x, std::int32_t y, double q, double p);

 private:
  struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
  };

  void HorizontalLine();
  void VerticalLine();
  void RoundedRectangle();
  void SquareRectangle();
  void Circle();
  void Oval();
  void Arc(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1, double cx, double cy,
           double radius);
  // The fill colour of row y; a gradient runs from the fill colour at the top downwards.
  const Rgb& RowFill(std::int32_t y);

  const TZVButton& button_;
  TBmpArray& grid_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t thickness_;
  std::int32_t fillStyle_;
  Rgb line_;
  Rgb fill_;
  Rgb gradient_;
  Rgb rowFill_;
  std::int32_t rowFillY_ = -1;
};

// Renders the button's shape and stores it as its objectImage, an 8-bit RGBA PNG. False when
// the button has no area or an impossible one (the picture is then left empty).
bool RenderShape(TZVButton& button);

// The shape of the button drawn into a fresh W x H grid (colour and alpha), without the PNG.
// False, with an empty grid, when the button has no area or one no picture can have.
bool DrawShapeGrid(const TZVButton& button, TBmpArray& grid);

}  // namespace corvale::core
