/*
 * Gives the background tests pixel checks that explain their failures. PixelsAre walks a list of
 * expected colours and, on the first mismatch, returns a gtest failure holding a hex grid of the
 * neighbouring pixels built by GridAround. PixelRgb reads only the colour bytes of a pixel, Filled
 * makes a flat picture from an RgbColour, and PrintTo lets gtest print RgbColour values as (r,g,b)
 * in those messages.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/foundation/bitmap.h"
#include "core/graphics/palette.h"

// Pixel checks for the colour tools: a table of expected colours, and on a miss the grid of
// pixels around it, so a wrong ring or an off-by-one edge shows at a glance.
namespace corvale::core {

// Lives in corvale::core so gtest's argument-dependent lookup finds it for RgbColour; int{} stops
// the byte channels printing as characters.
inline void PrintTo(const RgbColour& colour, std::ostream* out) {
  *out << "(" << int{colour.red} << "," << int{colour.green} << "," << int{colour.blue} << ")";
}

}  // namespace corvale::core

namespace corvale::testing {

struct PixelCheck {
  int x = 0;
  int y = 0;
  core::RgbColour expected;
};

// Pixels hold red in bits 16..23, green in 8..15 and blue in 0..7. The top byte is dropped here,
// so no check ever sees it.
inline core::RgbColour PixelRgb(const core::Bitmap& picture, int x, int y) {
  const std::uint32_t pixel = picture.At(x, y);
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel)};
}

// Hex RRGGBB of the pixels within `radius` of (x, y), the pixel itself in brackets.
inline std::string GridAround(const core::Bitmap& picture, int x, int y, int radius = 2) {
  // Five spaces line the column header up with the four-digit row label and its trailing space.
  std::string text = "     ";
  char cell[16];
  for (int cx = x - radius; cx <= x + radius; ++cx) {
    std::snprintf(cell, sizeof cell, "%8d", cx);
    text += cell;
  }
  text += "\n";
  for (int cy = y - radius; cy <= y + radius; ++cy) {
    // Rows off the picture are skipped entirely. Off-picture columns are padded with blanks so the
    // remaining cells keep their place.
    if (cy < 0 || cy >= picture.height) continue;
    std::snprintf(cell, sizeof cell, "%4d ", cy);
    text += cell;
    for (int cx = x - radius; cx <= x + radius; ++cx) {
      if (cx < 0 || cx >= picture.width) {
        text += "        ";
        continue;
      }
      const bool centre = cx == x && cy == y;
      // Brackets mark the checked pixel; the mask drops the top byte so only RRGGBB shows.
      std::snprintf(cell, sizeof cell, centre ? " [%06X]" : "  %06X ",
                    static_cast<unsigned>(picture.At(cx, cy) & 0xFFFFFF));
      text += cell;
    }
    text += "\n";
  }
  return text;
}

inline ::testing::AssertionResult PixelsAre(const core::Bitmap& picture,
                                            const std::vector<PixelCheck>& checks) {
  for (const PixelCheck& check : checks) {
    // Bounds are checked before PixelRgb, so a bad check reports itself and no pixel outside the
    // bitmap is read.
    if (check.x < 0 || check.y < 0 || check.x >= picture.width || check.y >= picture.height) {
      return ::testing::AssertionFailure()
             << "(" << check.x << "," << check.y << ") lies outside the " << picture.width << "x"
             << picture.height << " picture";
    }
    const core::RgbColour actual = PixelRgb(picture, check.x, check.y);
    // Returns at the first mismatch, so later checks are not reported until that one passes.
    if (!(actual == check.expected)) {
      return ::testing::AssertionFailure() << "pixel (" << check.x << "," << check.y << ") is "
                                           << ::testing::PrintToString(actual) << ", expected "
                                           << ::testing::PrintToString(check.expected) << "\n"
                                           << GridAround(picture, check.x, check.y);
    }
  }
  return ::testing::AssertionSuccess();
}

inline core::Bitmap Filled(int width, int height, core::RgbColour colour) {
  return core::Bitmap(width, height, core::RgbPixel(colour));
}

}  // namespace corvale::testing
