#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "core/foundation/bitmap.h"

// Background pictures of the menu properties dialog and the background wizard: reading them
// from files, turning them into frames and back, and where the preview shows them.
namespace corvale::editor::menuprops {

// A background side the region string can still spell (four digits).
inline constexpr int kMaxBackgroundSide = 9999;

struct PictureRead {
  core::Bitmap picture;  // empty when the file was refused
  QString error;         // the author's message when it was
};

// A BMP, JPEG, PNG or GIF file as a frame. Files that cannot be read and pictures with a side
// above kMaxBackgroundSide are refused with a message naming the file.
PictureRead ReadPictureFile(const QString& path);
// The same rule for a picture that comes from the clipboard.
QString RefusalOfSize(int width, int height);

// A frame as an opaque image and back (pixel values 0x00RRGGBB).
QImage ImageOfBitmap(const core::Bitmap& picture);
core::Bitmap BitmapOfImage(const QImage& image);

// Where a picture lies in the preview box: unscaled and centred when it fits, else scaled to
// fit with its aspect ratio kept and centred.
QRect PreviewPlacement(QSize picture, QSize box);

// The name "Save" writes to: kept when it ends in ".bmp" (exactly), else cut before its first
// "." and given ".bmp".
QString BmpSaveName(const QString& chosen);

// The see-through colour's swatch: the palette colour of index 1..15, or `none` below 1.
QColor TransparentSwatch(int paletteIndex, QColor none);

}  // namespace corvale::editor::menuprops
