/*
 * Keeps four stored palette tables of 35 text entries each and turns them into colours.
 * PaletteEntries maps a slot number to a table after clamping it to 0-5, and slots 0, 4 and 5 all
 * give the basic table. LoadClrPal clamps the caller's index in place and then parses every entry
 * with ParsePaletteEntry. That function reads three three-character groups, one each for red,
 * green and blue. The arrow helpers step through slots 0-3 only.
 */
#include "core/graphics/palette.h"

#include <algorithm>
#include <cstddef>

namespace corvale::core {
namespace {

using Entries = std::array<std::string_view, kPaletteSize>;

// Kept as text, as the drop-down's hidden lists hold them; the odd eight-digit entry of the
// first palette is part of it.
constexpr Entries kBasicPalette = {
    "064000000", "128000000", "255000000", "255064064", "255128128", "064032000", "128064000",
    "255128000", "255192064", "255255128", "064064000", "128128000", "255255000", "25525564",
    "255255128", "000064000", "000128000", "000255000", "064255064", "128255128", "000064064",
    "000128128", "000255255", "064255255", "128255255", "000000064", "000000128", "000000255",
    "064064255", "128128255", "064000064", "128000128", "255000255", "255064255", "255128255"};

// Each channel is written as three digits with leading zeros, so the groups sit at fixed offsets
// 0, 3 and 6.
constexpr Entries kWebPalette = {
    "153102000", "204153000", "255204000", "255255000", "255255153", "255051000", "255121075",
    "255153051", "255204102", "255219157", "051051102", "000051153", "000102204", "000131215",
    "000153255", "102102153", "102102204", "153153204", "153153255", "204204255", "000102000",
    "000153000", "102204051", "153255102", "204255204", "062254222", "153204255", "180226255",
    "222255255", "255255255", "153000000", "255204255", "000000000", "192192192", "128128128"};

constexpr Entries kCoolPalette = {
    "000000032", "000000078", "000050189", "000110223", "032139223", "020090144", "077127167",
    "062153222", "110183239", "144197239", "138173200", "166191211", "159204239", "183219247",
    "200226247", "166129019", "191164081", "255206058", "255218108", "255228147", "166061019",
    "191112081", "255114058", "255150108", "255178147", "025025148", "087087170", "078078227",
    "123123241", "154154241", "017147091", "071169127", "052226151", "101240181", "138240197"};

constexpr Entries kEarthPalette = {
    "162074015", "183108062", "203144108", "223180155", "243215201", "186029022", "199074026",
    "212118029", "225162032", "238206035", "234143028", "239168067", "244193106", "249218145",
    "254242184", "035065238", "032096225", "029124212", "026150199", "022178186", "015104162",
    "062136183", "108167203", "155198223", "201229243", "096136162", "153171183", "203203203",
    "223223223", "243243243", "048117062", "089145085", "139173107", "170201130", "210228152"};

// Out-of-range slots are pulled to the nearest end: -3 gives 0 and 9 gives 5.
int ClampIndex(int index) { return std::clamp(index, 0, kLastPaletteIndex); }

// Leading digits of one three-character group, as a channel.
std::uint8_t ParseGroup(std::string_view entry, std::size_t start) {
  // A group that starts past the end of the entry reads as 0, so a short entry leaves its missing
  // trailing channels at 0.
  if (start >= entry.size()) return 0;
  // Near the end of the entry, substr can return fewer than three characters.
  const std::string_view group = entry.substr(start, 3);
  int value = 0;
  for (char c : group) {
    // Reading stops at the first non-digit, so "1a5" reads as 1 and a group that starts with a
    // letter reads as 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  // Three digits can reach 999, so the value is limited to 255 before the narrowing cast.
  return static_cast<std::uint8_t>(std::min(value, 255));
}

}  // namespace

const Entries& PaletteEntries(int index) {
  // Because the index is clamped before the switch, any out-of-range slot ends up as 0 or 5, and
  // both of those give the basic table.
  switch (ClampIndex(index)) {
    case 1:
      return kWebPalette;
    case 2:
      return kCoolPalette;
    case 3:
      return kEarthPalette;
    default:  // 0, and the two copies 4 and 5
      return kBasicPalette;
  }
}

RgbColour ParsePaletteEntry(std::string_view entry) {
  // The eight-digit basic entry "25525564" splits into the groups "255", "255" and "64", which
  // gives {255, 255, 64}.
  return {ParseGroup(entry, 0), ParseGroup(entry, 3), ParseGroup(entry, 6)};
}

ColourPalette LoadClrPal(int& colourPaletteIndex) {
  // The clamped value is written back, so the caller's index names the slot that was actually
  // loaded.
  colourPaletteIndex = ClampIndex(colourPaletteIndex);
  const Entries& entries = PaletteEntries(colourPaletteIndex);
  ColourPalette colours;
  // The entry table and the colour array both have kPaletteSize elements, so every colour is
  // filled in from its entry.
  std::transform(entries.begin(), entries.end(), colours.begin(), ParsePaletteEntry);
  return colours;
}

int NextPaletteIndex(int colourPaletteIndex) {
  const int next = colourPaletteIndex + 1;
  // Any index from 3 upwards, including 4 and 5, wraps to 0. From 2 the result is 3.
  return next >= kSteppedPalettes ? 0 : next;
}

int PreviousPaletteIndex(int colourPaletteIndex) {
  const int previous = colourPaletteIndex - 1;
  // Only results below 0 wrap to 3. Starting from 5 gives 4, and starting from 4 gives 3.
  return previous < 0 ? kSteppedPalettes - 1 : previous;
}

}  // namespace corvale::core
