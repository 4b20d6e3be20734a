/*
 * Names, converts and writes a menu's pictures as PNG files. FrameFileName and the image-name
 * helpers fix the file names, while FramePng and FrameFromRgba turn frames into RGBA and back.
 * LoadPicture reads a file's PNG head and checks the signature and size before decoding it into a
 * frame or a stored picture. DecodedBytes works out the decoded size from the head alone.
 * WriteMenuPictures writes every stored picture of a menu under those names.
 */
#include "cli/menu_pictures.h"

#include <array>
#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

#include "cli/tool_files.h"
#include "core/foundation/pngcodec.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

// Every PNG file opens with these eight bytes. The offsets below point into the IHDR chunk, which
// must come right after them.
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Where the head chunk keeps width, height, bit depth and colour type.
constexpr std::size_t kHeadWidth = 16;
constexpr std::size_t kHeadDepth = 24;
constexpr std::size_t kHeadColourType = 25;
constexpr std::uint8_t kRgbaColourType = 6;

// The 32-byte buffer fits any int these formats produce. For example, "%02d" turns 3 into "03" and
// leaves 123 as "123".
std::string Numbered(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ObjectPrefix(int object) { return Numbered("object-%02d", object); }

// Reads four bytes starting at at as a big-endian number, the way PNG stores sizes, so 00 00 01 2C
// gives 300. The caller must keep at + 3 within the span.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// Asking for more than kHeadColourType bytes, so at least 26, keeps the later reads of width,
// height, depth and colour type within range.
bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() > kHeadColourType &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin());
}

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

// A state outside the table gets "state" instead of an index past the end of kNames.
const char* StateName(int state) {
  static constexpr const char* kNames[] = {"up", "active", "down", "accessory"};
  return state >= 0 && state < core::kImageStates ? kNames[state] : "state";
}

// Object 0, Up, frame 0 gives background.png. Object 2 as a placed image, Up, frame 0 gives
// object-02-original.png. Object 2, state 2, frame 5 gives object-02-down-005.png. The size check
// stops Object from being called with a number beyond the vector.
std::string FrameFileName(const core::TZVMenu& menu, int object, int state, int frame) {
  const bool up = state == static_cast<int>(core::ImageState::Up);
  if (object == 0 && up && frame == 0) return "background.png";
  if (object > 0 && up && frame == 0 && object < static_cast<int>(menu.objects.size()) &&
      menu.Object(object).Is(core::ObjectKind::PlacedImage)) {
    return ObjectPrefix(object) + "-original.png";
  }
  return ObjectPrefix(object) + "-" + StateName(state) + Numbered("-%03d.png", frame);
}

std::string DefaultMenuImageFileName() { return "default-menu-image.png"; }
std::string ObjectImageFileName(int object) { return ObjectPrefix(object) + "-object-image.png"; }
std::string AccessoryImageFileName(int object) {
  return ObjectPrefix(object) + "-accessory-image.png";
}

// Bits 16–23, 8–15 and 0–7 of each pixel become red, green and blue, and a top byte t becomes
// alpha 255 − t. So the pixel 0x00FF8000 turns into 255, 128, 0 with alpha 255.
std::string FramePng(const core::Bitmap& frame) {
  core::RgbaImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgba.resize(frame.pixels.size() * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::uint32_t pixel : frame.pixels) {
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = static_cast<std::uint8_t>(255 - (pixel >> 24));
  }
  const std::vector<std::uint8_t> png = core::EncodePng(image);
  return std::string(png.begin(), png.end());
}

// rgba must hold width × height × 4 bytes. This undoes FramePng by turning alpha a back into a top
// byte of 255 − a.
core::Bitmap FrameFromRgba(std::int32_t width, std::int32_t height, const std::uint8_t* rgba) {
  core::Bitmap frame(width, height);
  for (std::uint32_t& pixel : frame.pixels) {
    pixel = core::PixelValue(rgba[0], rgba[1], rgba[2], static_cast<std::uint8_t>(255 - rgba[3]));
    rgba += 4;
  }
  return frame;
}

LoadedPicture LoadPicture(const fs::path& path, PictureUse use) {
  LoadedPicture loaded;
  const std::string shown = "'" + path.string() + "'";
  std::vector<std::uint8_t> bytes;
  // ReadProblem is asked first, and a non-empty answer skips the read. Either failure gives the
  // same "cannot read" message.
  std::string error = ReadProblem(path);
  if (!error.empty() || !ReadWholeFile(path, bytes, error)) {
    loaded.error = "cannot read " + shown + ": " + error;
    return loaded;
  }
  if (!HasPngSignature(bytes)) {
    loaded.error = shown + " is not a PNG picture";
    return loaded;
  }
  // The head says the size before anything is decoded.
  const std::uint32_t width = BigEndian(bytes, kHeadWidth);
  const std::uint32_t height = BigEndian(bytes, kHeadWidth + 4);
  // Checking the sides from the head before calling DecodePng means a picture too large for a menu
  // is never decoded.
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    loaded.error = shown + " is " + SizeText(width, height) + " pixels; a menu takes at most " +
                   SizeText(kMaxPictureSide, kMaxPictureSide);
    return loaded;
  }
  std::optional<core::RgbaImage> image = core::DecodePng(bytes);
  // A decode that yields zero width or height is treated as a failed decode.
  if (!image || image->width <= 0 || image->height <= 0) {
    loaded.error = shown + " is not a PNG picture that can be read";
    return loaded;
  }
  if (use == PictureUse::Frame) {
    loaded.frame = FrameFromRgba(image->width, image->height, image->rgba.data());
  } else if (bytes[kHeadDepth] == 8 && bytes[kHeadColourType] == kRgbaColourType) {
    loaded.png = core::PngPicture{image->width, image->height, std::move(bytes)};
  } else {
    loaded.png = core::MakePngPicture(*image);
  }
  return loaded;
}

// Only the first 26 bytes are read, so even a large file is sized cheaply. The product fits
// easily, since 9999 × 9999 × 4 is 399,920,004.
std::int64_t DecodedBytes(const fs::path& path) {
  std::vector<std::uint8_t> head;
  std::string error;
  if (!ReadProblem(path).empty() ||
      !ReadFileRange(path, 0, static_cast<std::int64_t>(kHeadColourType) + 1, head, error) ||
      !HasPngSignature(head)) {
    return 0;
  }
  const std::uint32_t width = BigEndian(head, kHeadWidth);
  const std::uint32_t height = BigEndian(head, kHeadWidth + 4);
  if (width > kMaxPictureSide || height > kMaxPictureSide) return 0;
  return std::int64_t{width} * height * 4;
}

namespace {

bool WriteOne(const fs::path& folder, const std::string& name, std::span<const std::uint8_t> bytes,
              std::string& error) {
  const fs::path path = folder / name;
  // Files get mode 0644 and replace any file of the same name. On failure, the path is put in
  // front of the reason.
  if (WriteFileReplacing(path, bytes, fs::perms(0644), error)) return true;
  error = "cannot write '" + path.string() + "': " + error;
  return false;
}

bool WriteOne(const fs::path& folder, const std::string& name, const std::string& bytes,
              std::string& error) {
  return WriteOne(folder, name,
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  error);
}

}  // namespace

bool WriteMenuPictures(const core::TZVMenu& menu, const fs::path& folder, std::string& error) {
  std::error_code ec;
  // create_directories also succeeds when the folder already exists, so writing into an existing
  // folder works.
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder '" + folder.string() + "': " + ec.message();
    return false;
  }
  if (!menu.defaultMenuImage.Empty() &&
      !WriteOne(folder, DefaultMenuImageFileName(), menu.defaultMenuImage.data, error)) {
    return false;
  }
  // Pictures are written in a fixed order, and the first failure stops the rest while leaving the
  // files already written in place.
  for (std::size_t n = 0; n < menu.objects.size(); ++n) {
    const core::TZVButton& object = menu.objects[n];
    const int number = static_cast<int>(n);
    // Object 0 gets no object-image or accessory-image file, only its frames, and those include
    // background.png.
    if (n > 0 && !object.objectImage.Empty() &&
        !WriteOne(folder, ObjectImageFileName(number), object.objectImage.data, error)) {
      return false;
    }
    if (n > 0 && !object.accessoryImage.Empty() &&
        !WriteOne(folder, AccessoryImageFileName(number), object.accessoryImage.data, error)) {
      return false;
    }
    for (int state = 0; state < core::kImageStates; ++state) {
      for (int frame = 0; frame < core::kFrameSlots; ++frame) {
        const core::Bitmap* picture =
            object.frames.Get(static_cast<core::ImageState>(state), frame);
        if (picture == nullptr) continue;
        if (!WriteOne(folder, FrameFileName(menu, number, state, frame), FramePng(*picture),
                      error)) {
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace corvale::cli
