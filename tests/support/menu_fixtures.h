#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"
#include "core/foundation/bitmap.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/imageblock.h"
#include "core/foundation/pngcodec.h"
#include "core/foundation/prompter.h"
#include "core/foundation/utils.h"
#include "support/temp_files.h"

// Menus and pictures made in code for tests of anything that reads or writes menu files.
// Header-only, so every test executable that links corvale_core can use it.
namespace corvale::testing::menus {

// The file helpers, reachable through this namespace like everything else menu tests use.
using testing::FileBytes;
using testing::PutFileBytes;
using testing::ScratchFolder;

// Deterministic pseudo-random numbers (a 32-bit xorshift), the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int limit) { return static_cast<int>(Next() % static_cast<std::uint32_t>(limit)); }

 private:
  std::uint32_t state_;
};

inline std::uint8_t ClampByte(int value) {
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// A picture like a button or background image: two crossing gradients with a little grain.
// No pixel equals avoid (a see-through pixel value the picture must not contain by chance).
inline core::Bitmap GradientPicture(int width, int height, std::uint32_t seed,
                                    std::uint32_t avoid = 0xFFFFFFFFu) {
  core::Bitmap picture(width, height);
  Noise noise(seed);
  const int baseRed = noise.Below(160), baseGreen = noise.Below(160), baseBlue = noise.Below(160);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int grain = noise.Below(9) - 4;
      const int red = baseRed + x * 90 / (width > 1 ? width - 1 : 1) + grain;
      const int green = baseGreen + y * 90 / (height > 1 ? height - 1 : 1) + grain;
      const int blue = baseBlue + (x + y) * 60 / (width + height) + grain;
      std::uint32_t value = core::PixelValue(ClampByte(red), ClampByte(green), ClampByte(blue));
      if (value == avoid) value ^= 1;
      picture.At(x, y) = value;
    }
  }
  return picture;
}

inline core::Bitmap SolidPicture(int width, int height, std::uint32_t pixel) {
  return core::Bitmap(width, height, pixel);
}

// A picture with no two places alike, so that a piece cut out of it fits only where it was cut.
inline core::Bitmap NoisyPicture(int width, int height, std::uint32_t seed) {
  core::Bitmap picture(width, height);
  for (auto& pixel : picture.pixels) {
    seed = seed * 1103515245u + 12345u;
    pixel = (seed >> 8) & 0xFFFFFFu;
  }
  return picture;
}

// The width x height piece of a picture at (left, top).
inline core::Bitmap CutPicture(const core::Bitmap& from, int left, int top, int width, int height) {
  core::Bitmap piece(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) piece.At(x, y) = from.At(left + x, top + y);
  }
  return piece;
}

// The pixel value that palette index paletteIndex makes see-through.
inline std::uint32_t SeeThroughPixel(int paletteIndex) {
  return core::SwapRedBlue(core::QBColor(paletteIndex));
}

// A background with a see-through border of the given thickness and a few see-through holes.
inline core::Bitmap BackgroundWithHoles(int width, int height, int paletteIndex, int border,
                                        int holes, std::uint32_t seed) {
  const std::uint32_t clear = SeeThroughPixel(paletteIndex);
  core::Bitmap picture = GradientPicture(width, height, seed, clear);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x < border || y < border || x >= width - border || y >= height - border) {
        picture.At(x, y) = clear;
      }
    }
  }
  Noise noise(seed + 7);
  for (int h = 0; h < holes && width > 4 && height > 4; ++h) {
    const int cx = noise.Below(width), cy = noise.Below(height), r = 1 + noise.Below(6);
    for (int y = cy - r; y <= cy + r; ++y) {
      for (int x = cx - r; x <= cx + r; ++x) {
        if (x >= 0 && y >= 0 && x < width && y < height &&
            (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          picture.At(x, y) = clear;
        }
      }
    }
  }
  return picture;
}

// A real PNG file of one colour, as the editor stores rendered texts and shapes.
inline core::PngPicture SolidPng(int width, int height, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue) {
  core::RgbaImage image;
  image.width = width;
  image.height = height;
  image.rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {red, green, blue, 255});
  }
  return core::MakePngPicture(image);
}

// An object of the kind with every stored field set to a value derived from n, and the
// pictures the kind keeps in a file.
inline core::TZVButton MakeObject(core::ObjectKind kind, int n) {
  using core::ImageState;
  using core::ObjectKind;
  core::TZVButton object;
  const auto seed = static_cast<std::uint32_t>(n * 100);
  object.kind = static_cast<std::int32_t>(kind);
  object.command = "program" + std::to_string(n) + ".exe";
  object.arguments = "/n " + std::to_string(n);
  object.accessoryText = "{\\rtf1\\ansi Object " + std::to_string(n) + "\\par}";
  object.left = 10 + 20 * n;
  object.top = 5 + 7 * n;
  object.width = 40 + n;
  object.height = 20 + n;
  object.minimizeOnClick = n % 2 == 0 ? -1 : 0;
  object.exitOnClick = 0;
  object.animationMode = n % 6;
  object.shortcutKey = std::string(1, static_cast<char>('A' + n % 26));
  object.maximizeLaunched = n % 3 == 0 ? -1 : 0;
  object.restoreOnClose = n % 2 == 1 ? -1 : 0;
  object.caption = "Caption " + std::to_string(n);
  object.requiresViewer = n % 2;
  object.viewerName = n % 2 == 1 ? "Viewer" : "";
  object.viewerVersion = n % 2 == 1 ? "7.0" : "";
  object.viewerOrAbove = n % 2;
  switch (kind) {
    case ObjectKind::GraphicalButton:
      object.frames.Set(ImageState::Up, 0, GradientPicture(object.width, object.height, seed));
      object.frames.Set(ImageState::Active, 0,
                        GradientPicture(object.width, object.height, seed + 1));
      object.frames.Set(ImageState::Down, 0,
                        GradientPicture(object.width, object.height, seed + 2));
      object.accessoryImage = SolidPng(8, 4, 10, 20, static_cast<std::uint8_t>(n));
      break;
    case ObjectKind::WindowsButton:
      object.caption = "&Button " + std::to_string(n);
      object.accessoryImage = SolidPng(8, 4, 30, 40, static_cast<std::uint8_t>(n));
      break;
    case ObjectKind::TextButton:
      object.caption = "{\\rtf1\\ansi Text button " + std::to_string(n) + "\\par}";
      object.accessoryImage = SolidPng(8, 4, 50, 60, static_cast<std::uint8_t>(n));
      object.objectImage = SolidPng(object.width, object.height, 70, 80, 90);
      break;
    case ObjectKind::PlacedImage:
      // Frame 0 holds the unscaled source while editing; frame 1 the picture shown.
      object.frames.Set(ImageState::Up, 0, GradientPicture(64, 48, seed + 3));
      object.frames.Set(ImageState::Up, 1, GradientPicture(object.width, object.height, seed + 4));
      break;
    case ObjectKind::PlacedText:
      object.objectImage = SolidPng(object.width, object.height, 100, 110, 120);
      break;
    case ObjectKind::PlacedShape:
      object.objectImage = SolidPng(object.width, object.height, 130, 140, 150);
      object.shapeParams = {3, 2, 0x0000FF, 2, 0x00FF00, 0xFF0000, 25};
      break;
  }
  return object;
}

// A menu with every setting set to a distinct value and a 64 x 48 background.
inline core::TZVMenu MakeMenu(int paletteIndex = 10) {
  core::TZVMenu menu;
  menu.title = "Test Menu";
  menu.screenPosition = 6;
  menu.accessoryArea = {300, 20, 120, 80};
  menu.defaultMenuText = "{\\rtf1\\ansi Welcome\\par}";
  menu.defaultMenuImage = SolidPng(12, 8, 1, 2, 3);
  menu.builtInSounds = 1;
  menu.showTime = 1;
  menu.showDate = 0;
  menu.clockColour = {255, 128, 7};
  menu.timeLabelPos = {11, 12};
  menu.dateLabelPos = {13, 14};
  menu.defaultButton = 1;
  menu.transparentColour = paletteIndex;
  menu.accessoryAnimationPos = {15, 16};
  menu.animationRate = 120;
  menu.animateCaption = 1;
  menu.timeFont = {"Tahoma", 9, -1, 0, 0};
  menu.dateFont = {"Arial", 11, 0, -1, -1};
  menu.accessoryShadow = 3;
  menu.accessoryBackColour = {1, 2, 3};
  menu.expiryYear = "2030";
  menu.expiryMonth = "12";
  menu.expiryDay = "31";
  menu.expiryMessage = "This disc has expired.";
  menu.objects[0].frames.Set(
      core::ImageState::Up, 0,
      BackgroundWithHoles(64, 48, paletteIndex < 1 ? 10 : paletteIndex, 2, 3, 99));
  return menu;
}

// An object that closes the menu: no command, exit on click.
inline core::TZVButton MakeExitButton(int n) {
  core::TZVButton exit = MakeObject(core::ObjectKind::WindowsButton, n);
  exit.command.clear();
  exit.arguments.clear();
  exit.caption = "E&xit";
  exit.exitOnClick = -1;
  return exit;
}

// buttons graphical buttons with one frame in each of the states Up, Active and Down.
inline core::TZVMenu MakeButtonMenu(int buttons) {
  core::TZVMenu menu = MakeMenu();
  menu.SetObjectCount(buttons);
  for (int n = 1; n <= buttons; ++n) {
    menu.Object(n) = MakeObject(core::ObjectKind::GraphicalButton, n);
  }
  return menu;
}

// One object of every kind (in kind order), animation frames in every state of the graphical
// button, and an exit button last.
inline core::TZVMenu MakeEveryKindMenu() {
  using core::ImageState;
  core::TZVMenu menu = MakeMenu();
  menu.SetObjectCount(7);
  for (int kind = 0; kind <= 5; ++kind) {
    menu.Object(kind + 1) = MakeObject(static_cast<core::ObjectKind>(kind), kind + 1);
  }
  core::FrameTable& frames = menu.Object(1).frames;
  frames.Set(ImageState::Up, 1, GradientPicture(41, 21, 5));
  frames.Set(ImageState::Up, 2, GradientPicture(41, 21, 6));
  frames.Set(ImageState::Accessory, 0, GradientPicture(30, 30, 7));
  frames.Set(ImageState::Accessory, 1, GradientPicture(30, 30, 8));
  menu.Object(7) = MakeExitButton(7);
  return menu;
}

// Replaces every picture of the menu by a small one (a 16 x 12 background, 4 x 3 frames and
// object pictures), keeping which frames exist.
inline void ShrinkPictures(core::TZVMenu& menu) {
  menu.objects[0].frames.Set(core::ImageState::Up, 0, BackgroundWithHoles(16, 12, 10, 1, 2, 5));
  for (int n = 1; n <= menu.objectCount; ++n) {
    core::FrameTable& frames = menu.Object(n).frames;
    for (int state = 0; state < core::kImageStates; ++state) {
      const auto s = static_cast<core::ImageState>(state);
      for (int f = 0; f < frames.CountFrames(s); ++f) {
        frames.Set(s, f,
                   GradientPicture(4, 3, static_cast<std::uint32_t>(n * 50 + state * 10 + f)));
      }
    }
    if (!menu.Object(n).objectImage.Empty()) menu.Object(n).objectImage = SolidPng(4, 3, 9, 8, 7);
  }
}

// Every kind with small pictures, for tests that read a file many times over and for seed
// files of a few kilobytes.
inline core::TZVMenu MakeSmallEveryKindMenu() {
  core::TZVMenu menu = MakeEveryKindMenu();
  ShrinkPictures(menu);
  return menu;
}

// The bytes WriteMenuFile makes of a copy of menu (messages are answered silently).
inline std::vector<std::uint8_t> SaveMenuBytes(const core::TZVMenu& menu,
                                               const core::MenuWriteOptions& options = {}) {
  ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  core::TZVMenu copy = menu;
  if (!core::WriteMenuFile(stream, copy, options, folder.Folder(), "menu.mnu")) return {};
  return FileBytes(folder.path() / "menu.mnu");
}

inline core::MenuWriteOptions SnapshotOptions(bool skipImages = false) {
  core::MenuWriteOptions options;
  options.snapshot = true;
  options.skipImages = skipImages;
  return options;
}

// Reads menu bytes from memory as the player and the editor read them. False when the head
// is refused; the stream's load error flag is reported through loadError.
inline bool LoadMenuBytes(const std::vector<std::uint8_t>& bytes, core::TZVMenu& menu,
                          const core::MenuReadOptions& options, core::MenuReadReport& report,
                          bool* loadError = nullptr) {
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  core::MenuHeader header;
  const bool accepted = core::ReadMenuHeader(stream, header);
  if (accepted) core::ReadMenuBody(stream, menu, header, options, report);
  if (loadError != nullptr) *loadError = stream.LoadError();
  return accepted;
}

// Pictures of the version 6 and 7 menu that OldMenuBytes writes.
inline core::Bitmap OldMenuBackground() { return GradientPicture(24, 16, 606); }
inline core::Bitmap OldMenuButtonPicture(int state) {
  return GradientPicture(12, 6, 700 + static_cast<std::uint32_t>(state));
}

// A menu in the layout of version 6 or 7, written field by field as those editors wrote it:
// plain default text with its formatting (Verdana 14, bold, colour 10/20/30, centred), three
// objects (a graphical button with Up and Active pictures, a text button, a windows exit
// button), version 7 text-button formatting in every object record, and three image records
// (raw blocks in version 6, deflated in version 7).
inline std::vector<std::uint8_t> OldMenuBytes(int version) {
  ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream out(prompter, "Test");
  if (!out.OpenMenuStream("old.mnu", folder.Folder(), core::StreamMode::Write, false)) return {};
  const auto S = [&](std::string_view text) { out.WriteField(4, 0, text); };
  const auto I = [&](std::int32_t value) { out.WriteField(2, value); };
  const auto L = [&](std::int32_t value) { out.WriteField(3, value); };
  out.WriteBytes("MENU", 4);
  for (std::uint8_t b : {std::uint8_t{1}, static_cast<std::uint8_t>(version), std::uint8_t{0},
                         std::uint8_t{0}, std::uint8_t{3}}) {
    out.WriteU8(b);
  }
  out.WriteI16(3);
  // Settings 1 and 2, then the old form of 3 to 9.
  S("Old Menu");
  I(2);
  S("Welcome\r\nto the disc");
  S("Verdana");
  L(14);
  I(-1);
  I(0);
  I(0);
  for (std::int32_t v : {10, 20, 30, 200, 10, 150, 90, 2}) I(v);  // colour, area, alignment
  // Settings 10 to 39.
  for (std::int32_t v : {1, 1, 1, 2, 3, 5, 6, 7, 8, 2, 13, 9, 10, 150, 0}) I(v);
  S("00240016");
  S("Arial");
  L(10);
  for (std::int32_t v : {-1, 0, 0}) I(v);
  S("Tahoma");
  L(8);
  for (std::int32_t v : {0, 0, -1, 2, 4, 5, 6}) I(v);
  if (version >= 7) {
    for (const char* text : {"2031", "1", "2", "Expired."}) S(text);
  }
  struct OldObject {
    const char* command;
    const char* accessory;
    std::int32_t exitOnClick;
    std::int32_t kind;
    const char* caption;
    const char* font;
    std::int32_t size, colour, alignment, bold, italic, underline;
  };
  const OldObject objects[] = {
      {"setup.exe", "Install {now}", 0, 0, "Install", "Comic Sans MS", 16, 0x0000FF, 1, 0, -1, 0},
      {"readme.txt", "", 0, 2, "Read\xE9 me", "Georgia", 11, 0x00FF00, 2, -1, 0, -1},
      {"", "", -1, 1, "E&xit", "Arial", 12, 0, 0, 0, 0, 0},
  };
  std::int32_t n = 0;
  for (const OldObject& o : objects) {
    ++n;
    S(o.command);
    S("");
    S(o.accessory);
    for (std::int32_t v : {10 * n, 20 * n, 0, o.exitOnClick, n % 2}) I(v);
    S(std::string(1, static_cast<char>('0' + n)));
    I(0);
    I(-1);
    I(o.kind);
    S(o.caption);
    I(24 + n);
    I(10 + n);
    if (version >= 7) {
      S(o.font);
      for (std::int32_t v : {o.size, o.colour, o.alignment, o.bold, o.italic, o.underline}) I(v);
      I(n == 1 ? 1 : 0);
      S(n == 1 ? "Acrobat" : "");
      S(n == 1 ? "5" : "");
      I(n == 1 ? 1 : 0);
    }
  }
  const bool raw = version == 6;
  core::WriteBitmapField(out, 0, 0, raw, OldMenuBackground(), 0);
  core::WriteBitmapField(out, 1, 0, raw, OldMenuButtonPicture(0), 0);
  core::WriteBitmapField(out, 1, 1, raw, OldMenuButtonPicture(1), 0);
  out.WriteEndByte();
  if (!out.CloseMenuStream()) return {};
  return FileBytes(folder.path() / "old.mnu");
}

// Where the image records of a menu file start: the end of its object records.
inline std::int64_t ImageRecordsStart(const std::vector<std::uint8_t>& bytes, bool snapshot) {
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  core::MenuHeader header;
  if (!core::ReadMenuHeader(stream, header)) return -1;
  header.imageCount = 0;
  core::TZVMenu scratch;
  core::MenuReadOptions options;
  options.snapshot = snapshot;
  core::MenuReadReport report;
  core::ReadMenuBody(stream, scratch, header, options, report);
  return stream.LoadError() ? -1 : report.endPosition;
}

struct ImageRecordInfo {
  int object = 0;
  int state = 0;
  int frame = 0;
  core::Bitmap picture;
  std::int64_t position = 0;  // of the record's tag byte
};

// Every image record of a menu file in file order, read with the raw or deflated blocks the
// file's kind uses.
inline std::vector<ImageRecordInfo> ImageRecords(const std::vector<std::uint8_t>& bytes,
                                                 bool snapshot, bool raw) {
  std::vector<ImageRecordInfo> records;
  const std::int64_t start = ImageRecordsStart(bytes, snapshot);
  if (start < 0) return records;
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  stream.Seek(start);
  const std::int16_t count = static_cast<std::int16_t>(bytes[9] | bytes[10] << 8);
  for (int i = 0; i < count; ++i) {
    ImageRecordInfo info;
    info.position = stream.Position();
    core::BitmapFieldRecord record;
    if (!core::ReadBitmapField(stream, raw, record)) break;
    info.object = record.object;
    info.state = record.state;
    info.frame = record.frame;
    info.picture = std::move(record.picture);
    records.push_back(std::move(info));
  }
  return records;
}

}  // namespace corvale::testing::menus
