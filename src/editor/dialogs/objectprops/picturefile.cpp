/*
 * Turns ReadPictureFile's outcome into a PictureFile: the picture is moved in on success, and each
 * failure kind becomes one message quoting the path as given.
 */
#include "editor/dialogs/objectprops/picturefile.h"

namespace corvale::editor {

PictureFile ReadPlacedImageFile(const QString& path) {
  PictureFile file;
  const std::string shown = path.toStdString();
  // The reader gets the side limit, so oversized files come back as TooLarge rather than as
  // pixels.
  PictureFileRead read = ReadPictureFile(path, kMaxPictureSide);
  switch (read.problem) {
    case PictureProblem::None:
      file.picture = std::move(read.picture);
      break;
    case PictureProblem::NotAPicture:
      file.error =
          "The file \"" + shown + "\" is not a picture that can be read (BMP, JPEG, PNG or GIF).";
      break;
    case PictureProblem::TooLarge:
      file.error = "The picture \"" + shown + "\" is larger than " +
                   std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
                   " pixels.";
      break;
    case PictureProblem::Missing:
      file.error = "The picture \"" + shown + "\" could not be read: the file is not there.";
      break;
    case PictureProblem::Incomplete:
      file.error = "The picture \"" + shown + "\" could not be read: the file is incomplete.";
      break;
    case PictureProblem::Unreadable:
      // Only this case passes on the reader's own detail text.
      file.error = "The picture \"" + shown + "\" could not be read: " + read.detail.toStdString();
      break;
  }
  return file;
}

}  // namespace corvale::editor
