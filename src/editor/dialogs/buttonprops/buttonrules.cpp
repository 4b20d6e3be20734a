/*
 * Window-free rules of the button properties dialog: frame-table edits and steps kept to slots
 * 0..100 per state, picture fitting and storage sizing, AutoFill's file naming and report, and
 * checks made at OK. The frame operations return the new current frame for the dialog to show, and
 * every frame index goes through Has before the table is asked about it. AutoFill calls the reader
 * once for each candidate name and stops at the first read error, leaving the frames loaded before
 * it in place.
 */
#include "editor/dialogs/buttonprops/buttonrules.h"

#include <array>
#include <charconv>
#include <cmath>

namespace corvale::editor {

namespace {

using core::ImageState;

// Rejects indices outside 0..100, so asking for frame 101 after frame 100 reads as "no frame".
bool Has(const core::FrameTable& frames, ImageState state, int frame) {
  return frame >= 0 && frame < kDialogFrameSlots && frames.HasFrame(state, frame);
}

// Returns a copy of the stored picture, or an empty Bitmap for an empty slot; the shifts below
// write that empty Bitmap into slots whose source held nothing.
core::Bitmap Take(core::FrameTable& frames, ImageState state, int frame) {
  const core::Bitmap* picture = frames.Get(state, frame);
  return picture != nullptr ? *picture : core::Bitmap();
}

// nearbyint rounds in the default to-nearest mode, so ties go to even: 2.5 gives 2 and 3.5 gives
// 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

std::string ImageNotFoundMessage(std::string_view fileName) {
  return "The image \"" + std::string(fileName) + "\" could not be found.";
}

int InsertFrameAfter(core::FrameTable& frames, ImageState state, int current,
                     core::Bitmap picture) {
  // A state without frame 0 takes the picture as frame 0, whatever current is.
  if (!Has(frames, state, 0)) {
    frames.Set(state, 0, std::move(picture));
    return 0;
  }
  // From the top down, so that frame 99 moves to 100 and whatever was in 100 is dropped.
  for (int i = kDialogFrameSlots - 2; i >= current + 1; --i) {
    frames.Set(state, i + 1, Take(frames, state, i));
  }
  frames.Set(state, current + 1, std::move(picture));
  return current + 1;
}

int DeleteFrame(core::FrameTable& frames, ImageState state, int current) {
  // When a frame follows, all later frames shift down one, the last slot is cleared and current
  // now points at the frame that followed. Otherwise the last frame is cleared and current steps
  // back, with 0 staying 0.
  if (Has(frames, state, current + 1)) {
    for (int i = current; i < kDialogFrameSlots - 1; ++i) {
      frames.Set(state, i, Take(frames, state, i + 1));
    }
    frames.Set(state, kDialogFrameSlots - 1, core::Bitmap());
    return current;
  }
  frames.Set(state, current, core::Bitmap());
  return current > 0 ? current - 1 : current;
}

FrameStep MoveFrameBack(core::FrameTable& frames, ImageState state, int current) {
  // At frame 0 nothing moves and the message is returned.
  if (current <= 0) return {current, kImageAtBeginning};
  core::Bitmap here = Take(frames, state, current);
  frames.Set(state, current, Take(frames, state, current - 1));
  frames.Set(state, current - 1, std::move(here));
  return {current - 1, ""};
}

FrameStep MoveFrameForward(core::FrameTable& frames, ImageState state, int current) {
  // Swaps only with a frame that exists; at the last frame nothing moves.
  if (!Has(frames, state, current + 1)) return {current, kImageAtEnd};
  core::Bitmap here = Take(frames, state, current);
  frames.Set(state, current, Take(frames, state, current + 1));
  frames.Set(state, current + 1, std::move(here));
  return {current + 1, ""};
}

FrameStep NextFrame(const core::FrameTable& frames, ImageState state, int current) {
  // No next frame gives a beep with no message; from 99 the step stays put with the 100-frame
  // message.
  if (!Has(frames, state, current + 1)) return {current, "", true};
  if (current == 99) return {current, kOnly100Frames};
  return {current + 1, ""};
}

FrameStep PreviousFrame(int current) {
  // At frame 0 the step stays put with a beep and no message.
  if (current > 0) return {current - 1, ""};
  return {current, "", true};
}

int LastFrame(const core::FrameTable& frames, ImageState state) {
  int count = 0;
  while (count < kDialogFrameSlots && Has(frames, state, count)) ++count;
  return count > 0 ? count - 1 : 0;
}

BoxPlacement PlaceInStateBox(int width, int height, int boxWidth, int boxHeight) {
  // A non-positive side gives an all-zero placement.
  if (width <= 0 || height <= 0) return {};
  int w = width;
  int h = height;
  // Scales when either side reaches the box, using the larger ratio. For 466x67 in 233x67,
  // byHeight is 1 and byWidth is 2, giving 233x33 at top 17; an unscaled 100x30 is centred at
  // 66,18.
  if (width >= boxWidth || height >= boxHeight) {
    const double byHeight = static_cast<double>(height) / boxHeight;
    const double byWidth = static_cast<double>(width) / boxWidth;
    if (byHeight >= byWidth) {
      h = boxHeight;
      w = static_cast<int>(width / byHeight);
    } else {
      w = boxWidth;
      h = static_cast<int>(height / byWidth);
    }
  }
  return {(boxWidth - w) / 2, (boxHeight - h) / 2, w, h};
}

Size2 StoredImageSize(int width, int height) {
  const int larger = std::max(width, height);
  // 1000x500 gives factor 0.8 and 800x400; for 1601x1 the height rounds to 0 and is raised to 1.
  if (larger <= kLargestImageSide) return {width, height};
  const double factor = static_cast<double>(kLargestImageSide) / larger;
  return {std::max(1, RoundHalfEven(width * factor)), std::max(1, RoundHalfEven(height * factor))};
}

AutoFillName SplitAutoFillName(std::string_view fileName) {
  // Splits at the first dot, so "buttonu.png" gives base "button" and ext ".png". "b.a.png" gives
  // ext ".a.png", and a name without a dot keeps no extension, only dropping its last character.
  const std::size_t dot = fileName.find('.');
  AutoFillName name;
  std::string_view before = fileName;
  if (dot != std::string_view::npos) {
    name.ext = std::string(fileName.substr(dot));
    before = fileName.substr(0, dot);
  }
  if (!before.empty()) before.remove_suffix(1);
  name.base = std::string(before);
  return name;
}

AutoFillResult AutoFill(core::FrameTable& frames, std::string_view chosenName,
                        const AutoFillReader& read) {
  const AutoFillName name = SplitAutoFillName(chosenName);
  AutoFillResult result;
  // Reads file into the frame; false stops AutoFill (the error is kept).
  const auto load = [&](const std::string& file, ImageState state, int frame, bool& found) {
    AutoFillRead got = read(file);
    found = got.found;
    if (!got.error.empty()) {
      result.error = got.error;
      return false;
    }
    if (found && got.picture) frames.Set(state, frame, std::move(*got.picture));
    found = found && frames.HasFrame(state, frame);
    return true;
  };
  bool found = false;
  const std::string up = name.base + "u" + name.ext;
  // Tries base + "u" + ext first and then the chosen name itself; when neither is found, no line
  // about the up image is reported.
  if (!load(up, ImageState::Up, 0, found)) return result;
  if (found) {
    result.report += "Loaded default up image: " + up + "\r";
  } else {
    if (!load(std::string(chosenName), ImageState::Up, 0, found)) return result;
    if (found) {
      result.report += "Default up image not found: " + up + "\r";
      result.report += "Loaded -selected- up image: " + std::string(chosenName) + "\r";
    }
  }
  const std::array<std::pair<ImageState, const char*>, 2> defaults = {
      {{ImageState::Active, "active"}, {ImageState::Down, "down"}}};
  // Frame 0 of Active and Down comes from the "a" and "d" names, and each is reported as found or
  // not found.
  for (const auto& [state, word] : defaults) {
    const std::string file = name.base + (state == ImageState::Active ? "a" : "d") + name.ext;
    if (!load(file, state, 0, found)) return result;
    result.report += std::string(found ? "Loaded default " : "Default ") + word +
                     (found ? " image: " : " image not found: ") + file + "\r";
  }
  result.report += "\r--- Looking for image animation frames ---\r";
  struct Animated {
    ImageState state;
    const char* letter;
    const char* word;
  };
  const std::array<Animated, 3> states = {{{ImageState::Up, "u", "up"},
                                           {ImageState::Active, "a", "active"},
                                           {ImageState::Down, "d", "down"}}};
  bool any = false;
  for (const Animated& s : states) {
    // Loads frames 1..100 per state from names such as "buttonu1.png" and "buttonu2.png", stopping
    // at the first number that is missing.
    for (int n = 1; n < kDialogFrameSlots; ++n) {
      const std::string file = name.base + s.letter + std::to_string(n) + name.ext;
      if (!load(file, s.state, n, found)) return result;
      if (!found) break;
      any = true;
      result.report += std::string("Loaded ") + s.word + " animation frame " + std::to_string(n) +
                       ": " + file + "\r";
    }
  }
  // Appears only when no state had even frame 1.
  if (!any) result.report += "(none found)";
  return result;
}

std::optional<std::string> CorrectCdCommand(std::string_view command) {
  // Gives no correction without %CD% or when %NOPROC% appears; a leading %CD% is stripped, and
  // %CD% elsewhere gives an empty command.
  if (command.find("%CD%") == std::string_view::npos) return std::nullopt;
  if (command.find("%NOPROC%") != std::string_view::npos) return std::nullopt;
  if (command.substr(0, 4) == "%CD%") return std::string(command.substr(4));
  return std::string();
}

bool ShortcutInUse(const core::TZVMenu& menu, int self, std::string_view shortcut) {
  // Compares objects 1..objectCount other than self exactly, so case differences do not clash.
  if (shortcut.empty() || shortcut == "none") return false;
  for (int i = 1; i <= menu.objectCount; ++i) {
    if (i != self && menu.Object(i).shortcutKey == shortcut) return true;
  }
  return false;
}

bool HasAnimationFrames(const core::FrameTable& frames) {
  for (int s = 0; s < core::kImageStates; ++s) {
    if (frames.HasFrame(static_cast<ImageState>(s), 1)) return true;
  }
  return false;
}

bool NeedsDarkBackground(int red, int green, int blue) {
  // Applies the luminance weights to the raw 0..255 values with no gamma step, so pure green
  // (0.715) needs the dark background and pure red (0.213) does not.
  return (0.212671 * red + 0.71516 * green + 0.072169 * blue) / 255.0 >= 0.5;
}

std::vector<std::string> ShortcutEntries() {
  std::vector<std::string> entries{"none"};
  // 1 + 10 + 26 gives the 37 entries in this order.
  for (char c = '0'; c <= '9'; ++c) entries.emplace_back(1, c);
  for (char c = 'A'; c <= 'Z'; ++c) entries.emplace_back(1, c);
  return entries;
}

std::optional<int> PositionValue(std::string_view text) {
  // Allows one leading "+". "+" alone, trailing characters such as "12a", or a value outside int
  // all give nothing.
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return std::nullopt;
  }
  return value;
}

std::string CommandFileName(std::string_view command) {
  // A command without a separator is returned whole; one ending in a separator gives an empty
  // name.
  const std::size_t slash = command.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? command : command.substr(slash + 1));
}

}  // namespace corvale::editor
