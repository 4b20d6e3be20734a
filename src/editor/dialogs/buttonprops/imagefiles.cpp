/*
 * Turns a picture file on the host into the bitmap a button stores. ReadPictureFile decodes the
 * file, and each problem it reports becomes either the missing flag or a message that names the
 * file. A decoded picture is resampled whenever StoredImageSize gives a size other than the
 * decoded one.
 */
#include "editor/dialogs/buttonprops/imagefiles.h"

#include <QFileInfo>

#include "core/graphics/scaling.h"
#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/picturefiles.h"

namespace corvale::editor {

// Forwards to the shared picture check, so the button dialog accepts exactly the names that
// IsPictureFileName accepts.
bool IsImageFileName(const std::string& fileName) { return IsPictureFileName(fileName); }

ImageFileResult ReadButtonImage(const std::string& hostPath) {
  ImageFileResult result;
  const QString path = QString::fromStdString(hostPath);
  // Only the file's name, without its folder, goes into the messages below.
  const std::string name = QFileInfo(path).fileName().toStdString();
  PictureFileRead read = ReadPictureFile(path);
  switch (read.problem) {
    case PictureProblem::None:
      break;
    case PictureProblem::Missing:
      // Missing sets no error text, so a result from this function carries either this flag or a
      // message, never both.
      result.missing = true;
      return result;
    case PictureProblem::TooLarge:
      result.error = "The image \"" + name + "\" is too large (" +
                     std::to_string(read.size.width()) + " x " +
                     std::to_string(read.size.height()) + " pixels) to be read.";
      return result;
    case PictureProblem::Incomplete:
      result.error = "The image \"" + name + "\" could not be read: the file is incomplete.";
      return result;
    case PictureProblem::NotAPicture:
      result.error = "The image \"" + name +
                     "\" could not be read: it is not a BMP, JPEG, PNG or GIF picture.";
      return result;
    case PictureProblem::Unreadable:
      result.error = "The image \"" + name + "\" could not be read: " + read.detail.toStdString();
      return result;
  }
  core::Bitmap bitmap = std::move(read.picture);
  // Resampling runs only when either side differs from the stored size; ScaleSmooth writes into
  // scaled, which then replaces the decoded bitmap.
  const Size2 stored = StoredImageSize(bitmap.width, bitmap.height);
  if (stored.width != bitmap.width || stored.height != bitmap.height) {
    core::Scaler scaler;
    core::Bitmap scaled;
    scaler.ScaleSmooth(bitmap, scaled, stored.width, true, stored.height);
    bitmap = std::move(scaled);
  }
  result.picture = std::move(bitmap);
  return result;
}

}  // namespace corvale::editor
