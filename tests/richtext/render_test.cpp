#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextEdit>
#include <cstdint>
#include <string>

#include "core/foundation/pngcodec.h"
#include "richtext/renderpng.h"
#include "richtext/richedit.h"

namespace corvale::richtext {
namespace {

struct Rgba {
  int red, green, blue, alpha;
  bool SameColour(int r, int g, int b) const { return red == r && green == g && blue == b; }
};

Rgba At(const core::RgbaImage& image, int x, int y) {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
  return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// Red bold capitals I on a blue background: thick stems with plain backdrop around them.
constexpr std::uint32_t kBlue = 0x00FF0000;  // red in the low byte
const std::string kStems =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0"
    "\\blue0;}\\pard\\cf1\\b\\f0\\fs144 I I\\par}";

core::RgbaImage RenderRtf(const std::string& rtf, int width, std::uint32_t background, int depth,
                          int height) {
  QTextEdit edit;
  SetRichText(edit, rtf);
  return RenderRichTextImage(*edit.document(), width, background, depth, height);
}

// A small picture of the alpha channel for failure messages.
std::string AlphaGrid(const core::RgbaImage& image) {
  std::string grid;
  for (int y = 0; y < image.height; y += 4) {
    for (int x = 0; x < image.width; x += 2) {
      const int a = At(image, x, y).alpha;
      grid += a == 0 ? '.' : a == 255 ? '#' : a <= 100 ? 's' : '+';
    }
    grid += '\n';
  }
  return grid;
}

TEST(RenderRichText, TextOpaqueInItsColourShadowGreyOverBackdropRestTransparent) {
  constexpr int kDepth = 4;
  const core::RgbaImage image = RenderRtf(kStems, 120, kBlue, kDepth, 110);
  ASSERT_EQ(image.width, 120);
  ASSERT_EQ(image.height, 110);
  int opaque = 0, shadow = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = At(image, x, y);
      if (p.alpha == 255) {
        ++opaque;
        EXPECT_TRUE(p.SameColour(255, 0, 0)) << x << "," << y;  // fully covered: the text colour
      }
      if (p.alpha == 0) {
        EXPECT_TRUE(p.SameColour(0, 0, 255)) << x << "," << y;
      }
      // Shadow only: the shadow's full strength, in the background colour.
      if (p.alpha == kShadowGrey && p.SameColour(0, 0, 255)) ++shadow;
      // Nothing is more transparent than the shadow under it, and text stays in its rectangle.
      if (x >= image.width - kDepth || y >= image.height - kDepth) {
        EXPECT_TRUE(p.SameColour(0, 0, 255)) << x << "," << y;
        EXPECT_LE(p.alpha, kShadowGrey) << x << "," << y;
      }
    }
  }
  EXPECT_GT(opaque, 200) << AlphaGrid(image);
  EXPECT_GT(shadow, 50) << AlphaGrid(image);
  for (int i = 0; i < image.width; ++i) EXPECT_EQ(At(image, i, 0).alpha, 0);  // nothing at row 0
  for (int i = 0; i < image.height; ++i) EXPECT_EQ(At(image, 0, i).alpha, 0);

  // Below and right of a stem's opaque pixel by the depth, outside the text: pure shadow.
  for (int y = 0; y + kDepth < image.height; ++y) {
    for (int x = 0; x + kDepth < image.width; ++x) {
      const Rgba below = At(image, x + kDepth, y + kDepth);
      if (At(image, x, y).alpha == 255 && below.SameColour(0, 0, 255)) {
        EXPECT_EQ(below.alpha, kShadowGrey) << x << "," << y;
      }
    }
  }
}

TEST(RenderRichText, PointSizesAtNinetySixPixelsPerInch) {
  // 72 points at 96 pixels per inch: an em of 96 pixels, a capital I about 70 pixels tall.
  const core::RgbaImage image = RenderRtf(kStems, 120, kBlue, 0, 120);
  int top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (At(image, x, y).alpha == 255) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  const int capHeight = bottom - top + 1;
  EXPECT_GE(capHeight, 64) << AlphaGrid(image);
  EXPECT_LE(capHeight, 76) << AlphaGrid(image);
}

// Opaque pixels below the given row.
int OpaqueBelow(const core::RgbaImage& image, int row) {
  int count = 0;
  for (int y = row; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) count += At(image, x, y).alpha == 255;
  }
  return count;
}

TEST(RenderRichText, OnlyLinesThatFitWhollyAreDrawn) {
  // Two lines of 72 points, each about 110 pixels high.
  const std::string twoLines = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b\\fs144 I\\par I\\par}";
  const core::RgbaImage both = RenderRtf(twoLines, 60, kBlue, 0, 240);
  EXPECT_GT(OpaqueBelow(both, 115), 100) << AlphaGrid(both);
  // The second line would be two-thirds visible: it is left out, not cut.
  const core::RgbaImage first = RenderRtf(twoLines, 60, kBlue, 0, 180);
  EXPECT_GT(OpaqueBelow(first, 0), 100) << AlphaGrid(first);
  EXPECT_EQ(OpaqueBelow(first, 115), 0) << AlphaGrid(first);
  // A single line taller than the picture still shows, cut at the bottom.
  EXPECT_GT(OpaqueBelow(RenderRtf(twoLines, 60, kBlue, 0, 60), 0), 100);
}

TEST(RenderRichText, ZeroDepthShadowLiesUnderTheText) {
  const core::RgbaImage image = RenderRtf(kStems, 120, kBlue, 0, 110);
  int visible = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = At(image, x, y);
      if (p.alpha == 0) continue;
      ++visible;
      // Every visible pixel has some text in it: no bare backdrop shows as shadow.
      EXPECT_FALSE(p.SameColour(0, 0, 255)) << x << "," << y;
    }
  }
  EXPECT_GT(visible, 200);
}

TEST(RenderRichText, AutomaticColourIsBlackAndEmptyTextIsTransparent) {
  const core::RgbaImage text =
      RenderRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b\\fs144 I}", 80, 0x00FFFFFF, 2, 110);
  bool black = false;
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x)
      black |= At(text, x, y).alpha == 255 && At(text, x, y).SameColour(0, 0, 0);
  }
  EXPECT_TRUE(black);

  const core::RgbaImage empty = RenderRtf("{\\rtf1 }", 30, 0x00112233, 3, 20);
  for (int y = 0; y < empty.height; ++y) {
    for (int x = 0; x < empty.width; ++x) {
      const Rgba p = At(empty, x, y);
      EXPECT_EQ(p.alpha, 0);
      EXPECT_TRUE(p.SameColour(0x33, 0x22, 0x11));
    }
  }
}

TEST(RenderRichText, PngHoldsTheRenderedPixels) {
  QTextEdit edit;
  SetRichText(edit, kStems);
  const core::PngPicture png = RenderRichTextPng(edit, 90, kBlue, 3, 60);
  EXPECT_EQ(png.width, 90);
  EXPECT_EQ(png.height, 60);
  const auto decoded = core::DecodePng(png.data);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->rgba, RenderRichTextImage(*edit.document(), 90, kBlue, 3, 60).rgba);
  EXPECT_EQ(RenderRichTextPng(kStems, 90, kBlue, 3, 60), png);
}

TEST(RenderRichText, RendersWithoutTouchingTheSource) {
  QTextEdit edit;
  SetRichText(edit, kStems);
  const QString before = edit.document()->toHtml();
  const QPaintDevice* device = edit.document()->documentLayout()->paintDevice();
  RenderRichTextPng(edit, 90, kBlue, 3, 60);
  EXPECT_EQ(edit.document()->toHtml(), before);
  EXPECT_EQ(edit.document()->documentLayout()->paintDevice(), device);
}

TEST(RenderRichText, ImpossibleSizesGiveAnEmptyPicture) {
  for (const auto& [width, height] :
       {std::pair{0, 10}, {10, 0}, {-5, 10}, {kMaxRenderSide + 1, 2}}) {
    EXPECT_TRUE(RenderRichTextPng(kStems, width, kBlue, 1, height).Empty())
        << width << "x" << height;
  }
  // A shadow deeper than the picture leaves no room for text, but the picture is still made.
  const core::PngPicture deep = RenderRichTextPng(kStems, 10, kBlue, 50, 10);
  EXPECT_EQ(deep.width, 10);
}

}  // namespace
}  // namespace corvale::richtext
