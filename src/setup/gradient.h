#pragma once

#include <QImage>
#include <QSize>

// The installer's look: vertical gradients, one colour per pixel row, and its logo.
namespace corvale::setup {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kSideBarTop{0, 102, 204};
inline constexpr Rgb kSideBarBottom{0, 51, 153};
inline constexpr Rgb kPageTop{252, 252, 254};
inline constexpr Rgb kPageBottom{244, 243, 238};

// Row i of h: t = i / h, each channel t * bottom + (1 - t) * top in single precision; red to
// the nearest integer (ties to even), green and blue cut to their integer part.
Rgb GradientRowColour(Rgb top, Rgb bottom, int row, int height);

// A picture of that size painted row by row with the gradient.
QImage GradientPicture(QSize size, Rgb top, Rgb bottom);

// The product's logo, drawn at the given size (square, transparent around it).
QImage LogoPicture(int size);

}  // namespace corvale::setup
