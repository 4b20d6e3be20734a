/*
 * Reads a chosen picture file into an opaque core::Bitmap, or reports the first problem found.
 * ReadPictureFile checks in turn that the file exists, that its content is one of the accepted
 * formats, and that the size in its header is within limits. It then checks that the file decodes
 * and, for JPEG, that its data is not cut short. Only then is the decoded image flattened onto
 * white. IsPictureFileName judges by the extension alone.
 */
#include "editor/dialogs/picturefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cctype>

namespace corvale::editor {

namespace {

// A JPEG's data ends with the end-of-image marker; the decoder fills a cut-off picture with grey
// and calls it read, so a missing marker is how a truncated file shows.
bool JpegIsComplete(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  // Only the last 64 bytes are read. A file under 4 bytes counts as incomplete.
  if (size < 4 || !file.seek(std::max<qint64>(0, size - 64))) return false;
  // Trailing zero bytes are treated as padding and dropped before the end marker is tested.
  QByteArray tail = file.readAll();
  while (!tail.isEmpty() && tail.back() == '\0') tail.chop(1);
  return tail.endsWith("\xFF\xD9");
}

core::Bitmap FlatBitmap(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB32);
  // Drawing onto an opaque white image composites any transparency, so a fully transparent pixel
  // becomes white.
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  core::Bitmap bitmap(flat.width(), flat.height());
  for (int y = 0; y < flat.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    // Rows are stored one after another, row y starting at y * width. The mask clears the top byte
    // of each pixel.
    std::transform(row, row + flat.width(),
                   bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * flat.width(),
                   [](QRgb pixel) { return static_cast<std::uint32_t>(pixel) & 0x00FFFFFFu; });
  }
  return bitmap;
}

}  // namespace

bool IsPictureFileName(const std::string& fileName) {
  std::string name = fileName;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string ext : {".bmp", ".jpg", ".jpeg", ".png", ".gif"}) {
    // The name must be longer than the extension, so ".png" alone is refused. The test runs on the
    // lowered copy, so "A.JPG" passes.
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
      return true;
    }
  }
  return false;
}

PictureFileRead ReadPictureFile(const QString& path, int maxSide) {
  PictureFileRead read;
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) {
    read.problem = PictureProblem::Missing;
    return read;
  }
  QImageReader reader(path);
  // The format comes from the content, so a PNG renamed to .bmp still reads. Content the reader
  // cannot identify gives an empty format name and NotAPicture.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  const QByteArray format = reader.format().toLower();
  if (format != "bmp" && format != "jpeg" && format != "jpg" && format != "png" &&
      format != "gif") {
    read.problem = PictureProblem::NotAPicture;
    return read;
  }
  read.size = reader.size();
  // With maxSide 0 only the pixel count limits. For example, 20000 x 20000 is 400 million pixels,
  // above kMostPicturePixels, so the result is TooLarge.
  const auto tooLarge = [maxSide](QSize size) {
    return (maxSide > 0 && std::max(size.width(), size.height()) > maxSide) ||
           static_cast<qint64>(size.width()) * size.height() > kMostPicturePixels;
  };
  // When the header states no size, the size is invalid and this check is skipped. The same check
  // after decoding still applies.
  if (read.size.isValid() && tooLarge(read.size)) {
    read.problem = PictureProblem::TooLarge;
    return read;
  }
  const QImage image = reader.read();
  if (image.isNull()) {
    read.problem = PictureProblem::Unreadable;
    read.detail = reader.errorString();
    return read;
  }
  if (format == "jpeg" || format == "jpg") {
    if (!JpegIsComplete(path)) {
      read.problem = PictureProblem::Incomplete;
      return read;
    }
  }
  // The size is taken again from the decoded image, which auto-transform may have turned.
  read.size = image.size();
  if (tooLarge(read.size)) {
    read.problem = PictureProblem::TooLarge;
    return read;
  }
  read.picture = FlatBitmap(image);
  return read;
}

}  // namespace corvale::editor
