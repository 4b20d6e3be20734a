/*
 * Draws a menu object's shape into a grid of colour and alpha values. DrawShapeGrid sizes the grid
 * from the button and runs a ShapeRenderer. The renderer's Draw picks a shape routine by type.
 * Each routine visits pixels through ForEachPixel and passes PlotPixel two measures: q, the share
 * of outline (clamped to 0..1), and p, the coverage (capped at 1). PlotPixel mixes the line colour
 * with the fill colour or the row gradient, and mixes the two opacities the same way. RenderShape
 * turns the grid into a PNG and stores it on the button only when every step succeeds.
 */
#include "core/graphics/shaperender.h"

#include <algorithm>
#include <cmath>

#include "core/graphics/rounding.h"

namespace corvale::core {

namespace {

// Colours of a menu object: red in the low byte.
double Red(std::int32_t colour) { return static_cast<double>(colour & 0xFF); }
double Green(std::int32_t colour) { return static_cast<double>((colour >> 8) & 0xFF); }
double Blue(std::int32_t colour) { return static_cast<double>((colour >> 16) & 0xFF); }

std::int32_t Trunc(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

// The value is truncated towards zero and only the low eight bits are kept.
std::uint32_t ChannelByte(double value) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(value)) & 0xFF);
}

}  // namespace

// The renderer keeps references to the button and the grid, so both must outlive it. The colours
// are split into double channels once, here.
ShapeRenderer::ShapeRenderer(const TZVButton& button, TBmpArray& grid)
    : button_(button),
      grid_(grid),
      width_(grid.width),
      height_(grid.height),
      thickness_(button.shapeParams.lineThickness),
      fillStyle_(button.shapeParams.fillStyle) {
  const ShapeParams& shape = button.shapeParams;
  line_ = {Red(shape.lineColour), Green(shape.lineColour), Blue(shape.lineColour)};
  fill_ = {Red(shape.fillColour), Green(shape.fillColour), Blue(shape.fillColour)};
  gradient_ = {Red(shape.gradientColour), Green(shape.gradientColour), Blue(shape.gradientColour)};
}

const ShapeRenderer::Rgb& ShapeRenderer::RowFill(std::int32_t y) {
  // Only the last row's colour is cached. ForEachPixel visits pixels row by row, so each row's
  // gradient is worked out once per shape pass.
  if (y != rowFillY_) {
    // The gradient factor is single precision, as the row colours always were; the mix
    // itself is double, or halves like 8.5 at height 20, row 3 round to the wrong level.
    const double g = static_cast<float>(y * (1.0 / height_));
    rowFill_.red = RoundHalfEven((1 - g) * fill_.red + g * gradient_.red);
    rowFill_.green = RoundHalfEven((1 - g) * fill_.green + g * gradient_.green);
    rowFill_.blue = RoundHalfEven((1 - g) * fill_.blue + g * gradient_.blue);
    rowFillY_ = y;
  }
  return rowFill_;
}

void ShapeRenderer::PlotPixel(std::int32_t x, std::int32_t y, double q, double p) {
  if (p > 1) p = 1;
  // Zero or negative coverage leaves the pixel as the grid was initialised. This check also
  // catches NaN.
  if (!(p > 0)) return;
  q = std::clamp(q, 0.0, 1.0);
  // Without fill, coverage is scaled by the outline share, and q = 1 makes the pixel pure line
  // colour with line opacity.
  if (button_.fillOpacity == 0 || fillStyle_ == 0) {
    // Unfilled: only the outline shows.
    p *= q;
    q = 1;
    if (!(p > 0)) return;
  }
  const Rgb& fill = fillStyle_ == 2 ? RowFill(y) : fill_;
  Rgb colour;
  // Thickness 0 draws fill colour only. Fill style 0 draws line colour only. Any other case blends
  // line and fill by q.
  if (thickness_ == 0) {
    colour = fill;
  } else if (fillStyle_ == 0) {
    colour = line_;
  } else {
    colour.red = line_.red * q + (1 - q) * fill.red;
    colour.green = line_.green * q + (1 - q) * fill.green;
    colour.blue = line_.blue * q + (1 - q) * fill.blue;
  }
  // The grid's pixel puts red in bits 16-23, the reverse of the menu colour's byte order.
  grid_.Colour(x, y) =
      ChannelByte(colour.blue) | ChannelByte(colour.green) << 8 | ChannelByte(colour.red) << 16;
  // For example, p = 1, q = 0.5, fill opacity 0.2 and line opacity 1 give 0.6 * 255 = 153.
  const double opacity =
      std::clamp(p * ((1 - q) * button_.fillOpacity + q * button_.lineOpacity) * 255, 0.0, 255.0);
  grid_.Alpha(x, y) = static_cast<std::uint8_t>(RoundHalfEven(opacity));
}

void ShapeRenderer::Draw() {
  if (width_ <= 0 || height_ <= 0) return;
  // Neither outline nor fill: nothing to draw.
  if (fillStyle_ == 0 && thickness_ == 0) return;
  // Shape types other than 1-6 leave the grid as it was initialised.
  switch (button_.shapeParams.shapeType) {
    case 1:
      HorizontalLine();
      break;
    case 2:
      VerticalLine();
      break;
    case 3:
      RoundedRectangle();
      break;
    case 4:
      SquareRectangle();
      break;
    case 5:
      Circle();
      break;
    case 6:
      Oval();
      break;
    default:
      break;
  }
}

namespace {

// Calls plot(x, y) for the rectangle [x0..x1] x [y0..y1] clipped to the picture.
template <typename Plot>
void ForEachPixel(std::int32_t width, std::int32_t height, std::int32_t x0, std::int32_t x1,
                  std::int32_t y0, std::int32_t y1, Plot plot) {
  // After clipping, x0 > x1 or y0 > y1 produces no calls at all.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width - 1);
  y1 = std::min(y1, height - 1);
  for (std::int32_t y = y0; y <= y1; ++y) {
    for (std::int32_t x = x0; x <= x1; ++x) plot(x, y);
  }
}

}  // namespace

void ShapeRenderer::HorizontalLine() {
  // The band is centred vertically. For example, height 20 and thickness 5 give top = trunc(7.5) =
  // 7, which draws rows 7 to 11.
  const std::int32_t top = Trunc((height_ - thickness_) / 2.0);
  ForEachPixel(width_, height_, 0, width_ - 1, top, top + thickness_ - 1,
               [this](std::int32_t x, std::int32_t y) { PlotPixel(x, y, 1, 1); });
}

void ShapeRenderer::VerticalLine() {
  const std::int32_t left = Trunc((width_ - thickness_) / 2.0);
  ForEachPixel(width_, height_, left, left + thickness_ - 1, 0, height_ - 1,
               [this](std::int32_t x, std::int32_t y) { PlotPixel(x, y, 1, 1); });
}

void ShapeRenderer::RoundedRectangle() {
  const std::int32_t w = width_, h = height_, t = thickness_;
  // r is used both as the corner radius and as the height of the top and bottom bands.
  const std::int32_t r = button_.shapeParams.cornerRounding;
  // Top and bottom bands between the corners, then the full-width middle rows.
  ForEachPixel(w, h, r + 1, w - r - 1, 0, r,
               [this, t](std::int32_t x, std::int32_t y) { PlotPixel(x, y, t - y, 1); });
  // With h = 20 and t = 3, row 16 gets q = 0 (fill) and rows 17 to 19 get q = 1 or more, which is
  // clamped to line.
  ForEachPixel(w, h, r + 1, w - r - 1, h - r, h - 1, [this, t, h](std::int32_t x, std::int32_t y) {
    PlotPixel(x, y, y - (h - t - 1), 1);
  });
  // The distance to the nearer side edge decides q. With w = 20 and t = 3, columns 0-3 and 16-19
  // get q ≥ 0 before clamping; columns 4-15 get negative q, which clamps to 0 and draws fill.
  ForEachPixel(w, h, 0, w - 1, r + 1, h - r, [this, t, w](std::int32_t x, std::int32_t y) {
    PlotPixel(x, y, std::max(t - x, x - (w - t - 1)), 1);
  });
  // The corners; their centres come from the radius alone, the ranges stop at half the size.
  const std::int32_t leftEnd = std::min(r, Trunc(w / 2.0));
  const std::int32_t rightStart = std::max(w - r, Trunc(w / 2.0));
  const std::int32_t topEnd = std::min(r, Trunc(h / 2.0));
  const std::int32_t bottomStart = std::max(h - r, Trunc(h / 2.0));
  const double radius = r;
  Arc(0, leftEnd, 0, topEnd, r - 1, r - 1, radius);
  Arc(rightStart, w - 1, 0, topEnd, w - r, r - 1, radius);
  Arc(0, leftEnd, bottomStart, h - 1, r - 1, h - r, radius);
  Arc(rightStart, w - 1, bottomStart, h - 1, w - r, h - r, radius);
}

void ShapeRenderer::Arc(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1,
                        double cx, double cy, double radius) {
  const std::int32_t t = thickness_;
  ForEachPixel(width_, height_, x0, x1, y0, y1, [&](std::int32_t x, std::int32_t y) {
    // Pixels beyond the radius are skipped. With radius 10 and t = 2, d = 7 gives q = 0 (fill) and
    // d = 8 gives q = 1 (line). Coverage radius - d falls to 0 at the rim, so PlotPixel skips
    // pixels that lie exactly on it.
    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    if (d > radius) return;
    PlotPixel(x, y, t > 0 ? d - (radius - t - 1) : 0.0, radius - d);
  });
}

void ShapeRenderer::SquareRectangle() {
  const std::int32_t w = width_, h = height_, t = thickness_;
  ForEachPixel(w, h, 0, w - 1, 0, h - 1, [this, w, h, t](std::int32_t x, std::int32_t y) {
    // e is the distance to the nearest edge, which is also used as the coverage. The border ring
    // has e = 0 and is never plotted. With t = 2, e = 1 and e = 2 draw line colour and e = 3 draws
    // fill.
    const std::int32_t e = std::min({x, w - 1 - x, y, h - 1 - y});
    PlotPixel(x, y, t - e + 1, e);
  });
}

void ShapeRenderer::Circle() {
  // The centre is rounded half to even, so width 5 gives 2 and width 7 gives 4.
  const double radius = std::min(width_, height_) / 2.0;
  Arc(0, width_ - 1, 0, height_ - 1, RoundHalfEven(width_ / 2.0), RoundHalfEven(height_ / 2.0),
      radius);
}

void ShapeRenderer::Oval() {
  const double w = width_, h = height_;
  const double cx = w / 2, cy = h / 2;
  // The shorter axis is stretched to the longer one, and the outline with it.
  double sx = 1, sy = 1, radius = 0;
  // For w = 40 and h = 20, sx is 2 and the radius is 20, so the pixel at dx = 0, dy = 10 lies
  // exactly on the outline, because d = 10 * 2 = 20.
  if (h < w) {
    sx = w / h;
    radius = w / 2;
  } else {
    sy = h / w;
    radius = h / 2;
  }
  const double tx = thickness_ * sx, ty = thickness_ * sy;
  ForEachPixel(width_, height_, 0, width_ - 1, 0, height_ - 1, [&](std::int32_t x, std::int32_t y) {
    const double dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    // The centre pixel would divide by zero, so it takes the middle share 0.5. On the vertical
    // axis the share is 0, so the thickness is tx, scaled like the stretched dy.
    const double share = dx + dy == 0 ? 0.5 : dx / (dx + dy);
    const double t = ty * share + (1 - share) * tx;
    const double d = std::sqrt((dx * sy) * (dx * sy) + (dy * sx) * (dy * sx));
    if (d > radius) return;
    PlotPixel(x, y, d - (radius - t - 1), radius - d);
  });
}

bool DrawShapeGrid(const TZVButton& button, TBmpArray& grid) {
  grid.width = 0;
  grid.height = 0;
  // The grid is initialised empty first, so a refused button leaves a 0x0 grid.
  InitBmpArray(grid);
  if (button.width <= 0 || button.height <= 0) return false;
  // A size no menu picture can have is refused before anything is allocated.
  if (static_cast<std::int64_t>(button.width) * button.height * 4 > kMaxFrameBytes) return false;
  grid.width = button.width;
  grid.height = button.height;
  // The grid is initialised again at the button's size, which gives the renderer a fresh grid to
  // draw on.
  InitBmpArray(grid);
  ShapeRenderer(button, grid).Draw();
  return true;
}

bool RenderShape(TZVButton& button) {
  // The image is cleared first, so a failure leaves the button with an empty picture.
  button.objectImage = PngPicture();
  TBmpArray grid;
  // GridToPng only runs after drawing succeeds, because the || stops at the first failure.
  if (!DrawShapeGrid(button, grid) || !GridToPng(grid)) return false;
  button.objectImage = std::move(grid.png);
  return true;
}

}  // namespace corvale::core
