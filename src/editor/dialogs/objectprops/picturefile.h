#pragma once

#include <QString>
#include <string>

#include "core/foundation/bitmap.h"

// Pictures the author loads from disk into a placed image: BMP, JPEG, PNG and GIF.
namespace corvale::editor {

// The file dialog's filter for them.
inline constexpr const char* kPictureFilter =
    "All Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF)";
// Larger pictures are not read: they could not be placed on any menu.
inline constexpr int kMaxPictureSide = 16384;

struct PictureFile {
  core::Bitmap picture;  // 32-bit, fourth byte 0; empty when the file could not be read
  std::string error;     // why, for the author
};

// Reads the file by its content (not its name); transparent pixels become their colour over
// white, as the picture would look on an empty page.
PictureFile ReadPictureFile(const QString& path);

}  // namespace corvale::editor
