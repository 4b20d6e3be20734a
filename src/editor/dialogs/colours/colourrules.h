#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <array>
#include <string>
#include <string_view>

#include "editor/dialogs/colours/colourvalues.h"

// The rules of the colour windows that need no window: swatch places, the red/green/blue
// entry, custom slots, the see-through rows and the shadow entries.
namespace corvale::editor {

// The palette shown on the swatch panel (35 colours).
inline constexpr int kPaletteSwatches = 35;
using SwatchPalette = std::array<QRgb, kPaletteSwatches>;

// Swatches are numbered 1-42: 1-35 the palette (7 columns of 5), 36-42 the custom colours.
inline constexpr int kSwatchCount = kPaletteSwatches + kCustomColourSlots;
inline constexpr QSize kSwatchSize{19, 16};
inline constexpr QSize kSwatchPanelSize{158, 154};

// The swatch's place on the swatch panel; an empty rectangle outside 1-42.
QRect SwatchRect(int number);
// The swatch under a point of the panel, 0 for none.
int SwatchAt(QPoint point);
// The first swatch showing `colour`, 0 when none does.
int FindSwatch(const SwatchPalette& palette, const std::array<QRgb, kCustomColourSlots>& customs,
               QRgb colour);
// Palette colourPaletteIndex as the swatches show it; the index is limited to 0-5 first.
SwatchPalette LoadSwatchPalette(int& colourPaletteIndex);

// What a red, green or blue edit holds after the author changed its text to `text`.
struct ChannelEntry {
  int value = 0;
  bool beep = false;     // the text was refused or limited
  bool rewrite = false;  // the edit must show `shown` instead of what was typed
  std::string shown;
};
// Integers 0-255 stand; a text that is not an integer returns to lastValid, 256 or more
// becomes 255, a negative value 0 (each with a beep).
ChannelEntry CheckChannelText(std::string_view text, int lastValid);

// "&Add" fills slot 0 first, then the next one, wrapping after the seventh (-1: none yet).
int NextCustomSlot(int lastSlot);
// "Reset All": greys from white to black.
std::array<QRgb, kCustomColourSlots> ResetAllGreys();

// The see-through colour rows: "No Transparency" first, then the palette colours 9-14.
inline constexpr int kSeeThroughRows = 7;
inline constexpr int kFirstSeeThroughIndex = 9;
struct SeeThroughRow {
  const char* name;
  const char* description;  // empty for "No Transparency"
  QRgb sample;              // for "No Transparency" the workspace colour is taken instead
};
const std::array<SeeThroughRow, kSeeThroughRows>& SeeThroughRowTable();
// The row highlighted for a transparentIndex (0, "No Transparency", for anything but 9-14).
int SeeThroughRowOf(int transparentIndex);
// The transparentIndex a row stands for (-1 for "No Transparency").
int SeeThroughIndexOf(int row);

// The shadow drop-down: "None" (depth 0) and the previews of depths 1-5.
inline constexpr int kMaxShadowDepth = 5;
inline constexpr QSize kShadowDropDownSize{148, 69};
// The entry's own area: "None" is a caption, 1-5 a preview with its number beside it.
QRect ShadowEntryRect(int depth);
// The frame drawn around the chosen entry: the area widened by 9 pixels for a numbered entry
// and 5 for "None", then 2 pixels outside it all round.
QRect ShadowFrameRect(int depth);
// The entry under a point, -1 for none.
int ShadowEntryAt(QPoint point);

// Where a drop-down of `size` opens below an anchor (global rectangle): at its lower-left
// corner one pixel below; moved to stay on `screen`, above the anchor when there is no room
// below it.
QPoint DropDownPosition(const QRect& anchor, QSize size, const QRect& screen);

}  // namespace corvale::editor
