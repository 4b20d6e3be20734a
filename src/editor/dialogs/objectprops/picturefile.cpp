#include "editor/dialogs/objectprops/picturefile.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace corvale::editor {

PictureFile ReadPictureFile(const QString& path) {
  PictureFile file;
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format().toLower();
  if (format != "bmp" && format != "jpeg" && format != "jpg" && format != "png" &&
      format != "gif") {
    file.error = "The file \"" + path.toStdString() +
                 "\" is not a picture that can be read (BMP, JPEG, PNG or GIF).";
    return file;
  }
  const QSize size = reader.size();
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    file.error = "The picture \"" + path.toStdString() + "\" is larger than " +
                 std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide) +
                 " pixels.";
    return file;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    file.error = "The picture \"" + path.toStdString() +
                 "\" could not be read: " + reader.errorString().toStdString();
    return file;
  }
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  file.picture = core::Bitmap(flat.width(), flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(flat.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x) file.picture.At(x, y) = row[x] & 0x00FFFFFFu;
  }
  return file;
}

}  // namespace corvale::editor
