/*
 * Converts between background picture files, core bitmaps and Qt images for the menu properties
 * dialog and the wizard, and works out the preview placement, the save name and the see-through
 * swatch. Files and clipboard pictures meet the same side limit, kMaxBackgroundSide, through
 * RefusalOfSize.
 */
#include "editor/dialogs/menuprops/menupictures.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/foundation/utils.h"
#include "editor/dialogs/picturefiles.h"

namespace corvale::editor::menuprops {

QString RefusalOfSize(int width, int height) {
  // An empty string means accepted: 9999 x 9999 passes, while 10000 x 50 gets the message with
  // both sizes.
  if (width <= kMaxBackgroundSide && height <= kMaxBackgroundSide) return {};
  return QStringLiteral(
             "This picture is %1 x %2 pixels. A menu background can be at most %3 x %3 pixels; "
             "please make the picture smaller and try again.")
      .arg(width)
      .arg(height)
      .arg(kMaxBackgroundSide);
}

PictureRead ReadPictureFile(const QString& path) {
  PictureRead read;
  const QString name = QFileInfo(path).fileName();
  // The shared reader applies the limit itself and reports the size it found, which the TooLarge
  // case puts into the message.
  editor::PictureFileRead file = editor::ReadPictureFile(path, kMaxBackgroundSide);
  switch (file.problem) {
    case PictureProblem::None:
      read.picture = std::move(file.picture);
      break;
    case PictureProblem::NotAPicture:
      read.error = QStringLiteral(
                       "The picture %1 could not be read: it is not a BMP, JPEG, PNG or "
                       "GIF picture.")
                       .arg(name);
      break;
    case PictureProblem::TooLarge:
      read.error = RefusalOfSize(file.size.width(), file.size.height());
      break;
    case PictureProblem::Missing:
      read.error =
          QStringLiteral("The picture %1 could not be read: the file is not there.").arg(name);
      break;
    case PictureProblem::Incomplete:
      read.error =
          QStringLiteral("The picture %1 could not be read: the file is incomplete.").arg(name);
      break;
    case PictureProblem::Unreadable:
      read.error = QStringLiteral("The picture %1 could not be read: %2.").arg(name, file.detail);
      break;
  }
  return read;
}

QImage ImageOfBitmap(const core::Bitmap& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  // Four bytes per pixel, one 32-bit value per element of pixels; when Qt's line length matches,
  // the whole picture is one copy, otherwise each scan line is copied separately.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  if (static_cast<std::size_t>(image.bytesPerLine()) == row) {
    std::memcpy(image.bits(), picture.pixels.data(),
                row * static_cast<std::size_t>(picture.height));
    return image;
  }
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(image.scanLine(y), &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                row);
  }
  return image;
}

core::Bitmap BitmapOfImage(const QImage& source) {
  if (source.isNull()) return {};
  // Converting to RGB32 first lets every source format be read as 32-bit words; the mask then
  // clears the top byte so pixels come out as 0x00RRGGBB.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  core::Bitmap picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::transform(row, row + image.width(),
                   picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width(),
                   [](std::uint32_t pixel) { return pixel & 0x00FFFFFFu; });
  }
  return picture;
}

QRect PreviewPlacement(QSize picture, QSize box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  QSize shown = picture;
  // Only a picture wider or taller than the box is scaled, and the larger ratio decides which side
  // fills the box: 400 x 300 in 200 x 200 gives ratios 1.5 and 2, so it becomes 200 x 150 at (0,
  // 25).
  if (picture.width() > box.width() || picture.height() > box.height()) {
    const double byHeight = static_cast<double>(picture.height()) / box.height();
    const double byWidth = static_cast<double>(picture.width()) / box.width();
    if (byHeight >= byWidth) {
      shown = QSize(static_cast<int>(picture.width() / byHeight), box.height());
    } else {
      shown = QSize(box.width(), static_cast<int>(picture.height() / byWidth));
    }
  }
  // A picture that fits keeps its size and is centred: 100 x 50 in a 200 x 200 box lies at (50,
  // 75).
  return QRect(QPoint((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2),
               shown);
}

QString BmpSaveName(const QString& chosen) {
  if (chosen.endsWith(QStringLiteral(".bmp"), Qt::CaseSensitive)) return chosen;
  // The ".bmp" test is case sensitive, so "back.BMP" becomes "back.bmp", and "photo.v2.png" is cut
  // at its first dot to give "photo.bmp".
  const qsizetype dot = chosen.indexOf(QChar(0x2e));
  return (dot >= 0 ? chosen.left(dot) : chosen) + QStringLiteral(".bmp");
}

QColor TransparentSwatch(int paletteIndex, QColor none) {
  if (paletteIndex < 1) return none;
  const std::uint32_t value = core::QBColor(paletteIndex);  // red in the low byte
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace corvale::editor::menuprops
