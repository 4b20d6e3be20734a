/*
 * Computes the colour windows' layout and value rules without any widget. The hit tests scan the
 * same rectangle functions that give the places, so a point maps to the swatch or shadow entry
 * those functions report there. The channel text, custom slots, greys and see-through rows are
 * plain mappings. DropDownPosition turns an anchor and a screen into a window origin.
 */
#include "editor/dialogs/colours/colourrules.h"

#include <algorithm>
#include <cstddef>

#include "core/graphics/palette.h"

namespace corvale::editor {

namespace {

constexpr int kPaletteRows = 5;
constexpr int kSwatchPitchX = 22;
constexpr int kSwatchPitchY = 19;
constexpr int kSwatchMargin = 3;
constexpr int kCustomRowTop = 103;

// Shadow entries: three to a row, two rows.
constexpr int kShadowPitchX = 48;
constexpr int kShadowPitchY = 33;
constexpr QSize kShadowPreview{31, 27};
constexpr int kNumberWidth = 9;
constexpr int kNoneWidth = 5;

}  // namespace

QRect SwatchRect(int number) {
  if (number < 1 || number > kSwatchCount) return {};
  if (number <= kPaletteSwatches) {
    // Palette swatches fill columns first, five to a column: swatch 7 is column 1, row 1, at (25,
    // 22).
    const int column = (number - 1) / kPaletteRows;
    const int row = (number - 1) % kPaletteRows;
    return {QPoint(kSwatchMargin + column * kSwatchPitchX, kSwatchMargin + row * kSwatchPitchY),
            kSwatchSize};
  }
  // Custom swatches share one row below the palette: 36 sits at (3, 103) and 42 at (135, 103), so
  // the row ends at x 154 inside the 158-wide panel.
  const int k = number - kPaletteSwatches - 1;
  return {QPoint(kSwatchMargin + k * kSwatchPitchX, kCustomRowTop), kSwatchSize};
}

int SwatchAt(QPoint point) {
  // Swatches are spaced wider than they are (a pitch of 22 by 19 against a size of 19 by 16), so
  // none overlap and points in the gaps give 0.
  for (int n = 1; n <= kSwatchCount; ++n) {
    if (SwatchRect(n).contains(point)) return n;
  }
  return 0;
}

SwatchPalette LoadSwatchPalette(int& colourPaletteIndex) {
  // The assert keeps the loop below within the loaded palette. The index goes to core::LoadClrPal
  // by reference, so whatever is left in it reaches the caller.
  static_assert(kPaletteSwatches == core::kPaletteSize);
  const core::ColourPalette colours = core::LoadClrPal(colourPaletteIndex);
  SwatchPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = qRgb(colours[i].red, colours[i].green, colours[i].blue);
  }
  return palette;
}

int FindSwatch(const SwatchPalette& palette, const std::array<QRgb, kCustomColourSlots>& customs,
               QRgb colour) {
  // Forcing the alpha byte on both sides compares only red, green and blue, so a colour with any
  // alpha matches its opaque swatch.
  const QRgb wanted = colour | 0xFF000000u;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    if ((palette[i] | 0xFF000000u) == wanted) return static_cast<int>(i) + 1;
  }
  // The palette is searched first, so a colour present in both gives the palette number; a match
  // in custom slot 2 alone gives 35 + 2 + 1 = 38.
  for (std::size_t k = 0; k < customs.size(); ++k) {
    if ((customs[k] | 0xFF000000u) == wanted) return kPaletteSwatches + static_cast<int>(k) + 1;
  }
  return 0;
}

ChannelEntry CheckChannelText(std::string_view text, int lastValid) {
  const auto refuse = [&] {
    return ChannelEntry{lastValid, true, true, std::to_string(lastValid)};
  };
  std::size_t start = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    start = 1;
  }
  // An empty text, or a lone "-" or "+", is refused back to lastValid.
  if (start == text.size()) return refuse();
  long long value = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return refuse();
    // Capping at 100000 keeps a long run of digits from overflowing while it still reads as above
    // 255.
    value = std::min(value * 10 + (c - '0'), 100000LL);  // only "above 255" matters
  }
  // Any negative value other than zero becomes 0 with a beep. "-0" falls through to an accepted 0,
  // "300" becomes 255, and "007" stands as 7 with no rewrite.
  if (negative && value != 0) return {0, true, true, "0"};
  if (value > 255) return {255, true, true, "255"};
  return {static_cast<int>(value), false, false, {}};
}

int NextCustomSlot(int lastSlot) {
  // -1, the last slot (6) and anything above it all go to slot 0.
  return lastSlot < 0 || lastSlot >= kCustomColourSlots - 1 ? 0 : lastSlot + 1;
}

std::array<QRgb, kCustomColourSlots> ResetAllGreys() {
  std::array<QRgb, kCustomColourSlots> greys{};
  for (int k = 0; k < kCustomColourSlots; ++k) {
    // (6 - k) * 42.5, truncated, gives 255, 212, 170, 127, 85, 42 and 0 for slots 0-6.
    const int level = static_cast<int>((6 - k) * 42.5);
    greys[static_cast<std::size_t>(k)] = qRgb(level, level, level);
  }
  return greys;
}

const std::array<SeeThroughRow, kSeeThroughRows>& SeeThroughRowTable() {
  // Built on the first call and returned by reference, so the reference stays valid afterwards.
  // Rows 1-6 pair in this order with transparentIndex 9-14.
  static const std::array<SeeThroughRow, kSeeThroughRows> rows = {{
      {"No Transparency", "", qRgb(128, 128, 128)},
      {"Blue", "RGB(0, 0, 255)", qRgb(0, 0, 255)},
      {"Green", "RGB(0, 255, 0)", qRgb(0, 255, 0)},
      {"Cyan", "RGB(0, 255, 255)", qRgb(0, 255, 255)},
      {"Red", "RGB(255, 0, 0)", qRgb(255, 0, 0)},
      {"Magenta", "RGB(255, 0, 255)", qRgb(255, 0, 255)},
      {"Yellow", "RGB(255, 255, 0)", qRgb(255, 255, 0)},
  }};
  return rows;
}

int SeeThroughRowOf(int transparentIndex) {
  // The upper bound is 9 + 7 - 1 = 15, so 9 maps to row 1 and 14 to row 6; -1 and every other
  // value fall to row 0.
  if (transparentIndex < kFirstSeeThroughIndex ||
      transparentIndex >= kFirstSeeThroughIndex + kSeeThroughRows - 1) {
    return 0;
  }
  return transparentIndex - (kFirstSeeThroughIndex - 1);
}

int SeeThroughIndexOf(int row) {
  if (row < 1 || row >= kSeeThroughRows) return -1;
  return row + kFirstSeeThroughIndex - 1;
}

QRect ShadowEntryRect(int depth) {
  if (depth < 0 || depth > kMaxShadowDepth) return {};
  // Entries sit in three columns 48 apart and two rows 33 apart: depth 4 is column 1, row 1, at
  // (54, 37).
  const QPoint cell(6 + (depth % 3) * kShadowPitchX, 4 + (depth / 3) * kShadowPitchY);
  // "None" is 4 pixels wider than a preview.
  if (depth == 0) return {cell, QSize(kShadowPreview.width() + 4, kShadowPreview.height())};
  return {cell, kShadowPreview};
}

QRect ShadowFrameRect(int depth) {
  const QRect entry = ShadowEntryRect(depth);
  if (entry.isEmpty()) return {};
  const int wider = depth == 0 ? kNoneWidth : kNumberWidth;
  // Depth 4 gives a frame at (52, 35) sized 44 by 31. Since 44 < 48 and 31 < 33, neighbouring
  // frames stay apart and a point lies in at most one.
  return entry.adjusted(-2, -2, wider + 2, 2);
}

int ShadowEntryAt(QPoint point) {
  // Points between frames give -1.
  for (int depth = 0; depth <= kMaxShadowDepth; ++depth) {
    if (ShadowFrameRect(depth).contains(point)) return depth;
  }
  return -1;
}

QPoint DropDownPosition(const QRect& anchor, QSize size, const QRect& screen) {
  QPoint place(anchor.left(), anchor.bottom() + 2);  // bottom() is the last row: one pixel gap
  // With no screen, the position below the anchor is used as it stands.
  if (screen.isEmpty()) return place;
  // The window flips above the anchor when it would run past the screen's last row. It then ends
  // at anchor.top() - 2, keeping the one-pixel gap, and the max stops it from starting above the
  // screen.
  if (place.y() + size.height() > screen.bottom() + 1) {
    place.setY(std::max(screen.top(), anchor.top() - 1 - size.height()));
  }
  // The upper limit is raised to at least screen.left(), because std::clamp needs lo <= hi; a
  // window wider than the screen is pinned to its left edge. Example: a 232-wide window at x 1800
  // on a screen ending at 1919 moves to 1688.
  place.setX(std::clamp(place.x(), screen.left(),
                        std::max(screen.left(), screen.right() + 1 - size.width())));
  return place;
}

}  // namespace corvale::editor
