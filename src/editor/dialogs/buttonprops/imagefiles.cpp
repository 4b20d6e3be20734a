#include "editor/dialogs/buttonprops/imagefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cctype>

#include "core/graphics/scaling.h"
#include "editor/dialogs/buttonprops/buttonrules.h"

namespace corvale::editor {

namespace {

// Decoding beyond this many pixels is refused (a 16000 x 16000 picture at most).
constexpr qint64 kMostPixels = 256LL * 1000 * 1000;

// A JPEG's data ends with the end-of-image marker; the decoder fills a cut-off picture with grey
// and calls it read, so a missing marker is how a truncated file shows.
bool JpegIsComplete(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  if (size < 4 || !file.seek(std::max<qint64>(0, size - 64))) return false;
  QByteArray tail = file.readAll();
  while (!tail.isEmpty() && tail.back() == '\0') tail.chop(1);
  return tail.endsWith("\xFF\xD9");
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

core::Bitmap ToBitmap(const QImage& image) {
  core::Bitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::transform(row, row + image.width(),
                   bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width(),
                   [](QRgb pixel) { return static_cast<std::uint32_t>(pixel) & 0x00FFFFFFu; });
  }
  return bitmap;
}

}  // namespace

bool IsImageFileName(const std::string& fileName) {
  const std::string name = Lower(fileName);
  for (const char* ext : {".bmp", ".jpg", ".jpeg", ".png", ".gif"}) {
    const std::string e = ext;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
      return true;
    }
  }
  return false;
}

ImageFileResult ReadButtonImage(const std::string& hostPath) {
  ImageFileResult result;
  const QString path = QString::fromStdString(hostPath);
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) {
    result.missing = true;
    return result;
  }
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMostPixels) {
    result.error = "The image \"" + info.fileName().toStdString() + "\" is too large (" +
                   std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                   " pixels) to be read.";
    return result;
  }
  const bool jpeg = reader.format() == "jpeg";
  QImage image = reader.read();
  if (!image.isNull() && jpeg && !JpegIsComplete(path)) {
    result.error = "The image \"" + info.fileName().toStdString() +
                   "\" could not be read: the file is incomplete.";
    return result;
  }
  if (image.isNull()) {
    result.error = "The image \"" + info.fileName().toStdString() +
                   "\" could not be read: " + reader.errorString().toStdString();
    return result;
  }
  // The player shows frames opaque: flatten onto white what the picture leaves see-through.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  core::Bitmap bitmap = ToBitmap(flat);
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
