#pragma once

#include <QString>
#include <string>

#include "core/foundation/bitmap.h"
#include "editor/dialogs/picturefiles.h"

// Pictures the author loads from disk into a placed image: BMP, JPEG, PNG and GIF.
namespace corvale::editor {

// Larger pictures are not read: they could not be placed on any menu.
inline constexpr int kMaxPictureSide = 16384;

struct PictureFile {
  core::Bitmap picture;  // 32-bit, fourth byte 0; empty when the file could not be read
  std::string error;     // why, for the author
};

// Reads the file with the dialogs' picture reader; the message names the file.
PictureFile ReadPlacedImageFile(const QString& path);

}  // namespace corvale::editor
