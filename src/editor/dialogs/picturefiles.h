#pragma once

#include <QSize>
#include <QString>
#include <string>

#include "core/foundation/bitmap.h"

// Picture files the author chooses in the properties dialogs (buttons, placed images, the menu's
// background): BMP and JPEG as designed, PNG and GIF besides. One reader for all of them; each
// dialog says in its own words what went wrong.
namespace corvale::editor {

// The open dialogs' filter, and the names AutoFill takes.
inline constexpr const char* kPictureFilter =
    "All Images (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF)";
bool IsPictureFileName(const std::string& fileName);

// Decoding beyond this many pixels is refused whatever the dialog (16000 x 16000 at most).
inline constexpr qint64 kMostPicturePixels = 256LL * 1000 * 1000;

enum class PictureProblem {
  None,
  Missing,      // the file is not there (any more)
  NotAPicture,  // its content is none of the four formats
  TooLarge,     // a side above the dialog's limit, or too many pixels: nothing was decoded
  Incomplete,   // a JPEG without its end: the decoder would show grey as if it were read
  Unreadable,   // the decoder gave up (detail says why)
};

struct PictureFileRead {
  core::Bitmap picture;  // empty unless problem is None
  PictureProblem problem = PictureProblem::None;
  QSize size;      // as the file states it (with TooLarge)
  QString detail;  // the decoder's reason (with Unreadable)
};

// Reads the file by its content, turned as the camera says; transparent pixels are flattened
// onto white, as the player shows pictures opaque; the fourth byte is 0. maxSide (0: none) and
// kMostPicturePixels are checked before anything is decoded.
PictureFileRead ReadPictureFile(const QString& path, int maxSide = 0);

}  // namespace corvale::editor
