#pragma once

#include <optional>
#include <string>

#include "core/foundation/bitmap.h"
#include "editor/dialogs/picturefiles.h"

// Pictures the author chooses for a button: BMP and JPEG as designed, PNG and GIF besides.
namespace corvale::editor {

// The open dialog's filter and the extensions AutoFill accepts.
inline constexpr const char* kImageFilter = kPictureFilter;
bool IsImageFileName(const std::string& fileName);

struct ImageFileResult {
  std::optional<core::Bitmap> picture;
  bool missing = false;  // the file is not there (any more)
  std::string error;     // why it could not be read, for the author
};

// Reads the first frame of a picture file (host path) as the player will show it: transparent
// pixels flattened onto white, the fourth byte 0; a larger side above 800 pixels resampled
// smoothly to 800. Pictures whose size cannot be decoded within memory are refused before
// anything is allocated.
ImageFileResult ReadButtonImage(const std::string& hostPath);

}  // namespace corvale::editor
