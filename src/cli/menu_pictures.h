#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/formats/menu.h"
#include "core/foundation/bitmap.h"

// A menu's pictures as PNG files in a folder: their names and their conversion both ways.
namespace corvale::cli {

// The largest picture side a menu file takes (the region string spells sides with four digits).
inline constexpr int kMaxPictureSide = 9999;

// "up", "active", "down", "accessory".
const char* StateName(int state);

// background.png for the background, object-NN-original.png for a placed image's source (its
// Up frame 0), object-NN-STATE-FFF.png for every other frame; NN is the object's number.
std::string FrameFileName(const core::TZVMenu& menu, int object, int state, int frame);
std::string DefaultMenuImageFileName();
std::string ObjectImageFileName(int object);
std::string AccessoryImageFileName(int object);

// A frame as a PNG file. Frames have no opacity; their pixels' fourth byte (0 in every picture
// the editor makes) is kept as 255 minus the alpha, so the usual frame is an opaque picture and
// every frame comes back exactly.
std::string FramePng(const core::Bitmap& frame);
core::Bitmap FrameFromRgba(std::int32_t width, std::int32_t height, const std::uint8_t* rgba);

// A stored PNG picture kept as its file, when it is the 8-bit RGBA the editor writes; any other
// PNG is decoded and stored again in that form.
struct LoadedPicture {
  core::Bitmap frame;    // for frames
  core::PngPicture png;  // for stored pictures
  std::string error;     // why the file could not be used, when it could not
};
enum class PictureUse { Frame, StoredPng };
LoadedPicture LoadPicture(const std::filesystem::path& path, PictureUse use);

// The bytes a picture file's pixels take once decoded, from its head; 0 for a file that is no
// PNG or whose sides are beyond kMaxPictureSide (LoadPicture says why).
std::int64_t DecodedBytes(const std::filesystem::path& path);

// Writes every stored picture of the menu into folder (made when missing), under the names
// above. False, with the file and the reason in error, when one could not be written.
bool WriteMenuPictures(const core::TZVMenu& menu, const std::filesystem::path& folder,
                       std::string& error);

}  // namespace corvale::cli
