#pragma once

#include <QImage>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/foundation/bitmap.h"
#include "core/foundation/pngcodec.h"

// Rich text turned into pictures with a transparent background and a soft drop shadow: the
// pictures of accessory texts, text buttons and placed texts.
namespace corvale::richtext {

// The shadow depths a menu's texts are drawn with, as the editor offers them: 0 (none) to 5. A
// stored depth outside them (a file from elsewhere) is drawn at the nearest.
inline constexpr int kMaxMenuShadowDepth = 5;
inline int MenuShadowDepth(int stored) { return std::clamp(stored, 0, kMaxMenuShadowDepth); }

// Largest picture side rendered; larger requests give an empty picture.
inline constexpr int kMaxRenderSide = 16384;
// The grey the shadow is drawn in: shadow pixels are this opaque.
inline constexpr int kShadowGrey = 96;

// The text laid out at 96 pixels per inch in the rectangle (1, 1)-(width - d, height - d) over
// the background colour (red in the low byte), with its shadow offset by d (the shadow depth).
// Alpha is the text's coverage over the shadow's (kShadowGrey at full cover), so text is opaque,
// shadow about 38 % opaque and the rest transparent; every pixel has the colour of the text over
// the background colour, so the shadow takes the background colour. Empty when a side is not
// positive or above kMaxRenderSide.
core::RgbaImage RenderRichTextImage(const QTextDocument& text, int width,
                                    std::uint32_t backgroundColour, int shadowDepth, int height);

core::PngPicture RenderRichTextPng(const QTextDocument& text, int width,
                                   std::uint32_t backgroundColour, int shadowDepth, int height);
core::PngPicture RenderRichTextPng(const QTextEdit& source, int width,
                                   std::uint32_t backgroundColour, int shadowDepth, int height);
core::PngPicture RenderRichTextPng(std::string_view rtf, int width, std::uint32_t backgroundColour,
                                   int shadowDepth, int height);

// A rendered text's picture together with the image it was encoded from (RGBA, not
// premultiplied, as the picture holds it), so that whoever shows it need not decode it again.
struct RenderedText {
  core::PngPicture picture;
  QImage image;
};
// The picture is the one RenderRichTextPng gives for the same arguments, byte for byte.
RenderedText RenderRichText(std::string_view rtf, int width, std::uint32_t backgroundColour,
                            int shadowDepth, int height);

}  // namespace corvale::richtext
