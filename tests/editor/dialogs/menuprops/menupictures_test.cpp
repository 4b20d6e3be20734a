// Reading background pictures, the preview's placement, the save name and the see-through
// swatch.
#include "editor/dialogs/menuprops/menupictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/temp_files.h"

namespace corvale::testing {
namespace {

using editor::menuprops::BitmapOfImage;
using editor::menuprops::BmpSaveName;
using editor::menuprops::ImageOfBitmap;
using editor::menuprops::PreviewPlacement;
using editor::menuprops::ReadPictureFile;

// Makes a test picture in which red rises with x, green rises with y and blue alternates 0 and 255
// like a checkerboard. Neighbouring pixels always differ, so a swapped channel or a lossy round
// trip breaks the exact comparisons. For example, (3, 2) is (111, 22, 255).
QImage Stripes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgb((x * 37) % 256, (y * 11) % 256, (x + y) % 2 == 0 ? 0 : 255));
    }
  }
  return image;
}

// PreviewPlacement returns where a picture sits inside the 463 x 207 preview box. A picture that
// fits is centred at its own size, and the offsets are truncated: 100 x 50 gives ((463-100)/2,
// (207-50)/2) = (181.5, 78.5), which becomes (181, 78). A picture that is too large is scaled by
// the tighter side. For 926 x 207 the width gives 0.5, so the size is 463 x 103.5, the height is
// truncated to 103 and the top is (207-103)/2 = 52.
TEST(PreviewPlacementTest, SmallPicturesAreCentredUnscaledLargeOnesFitKeepingTheirShape) {
  const QSize box(463, 207);
  struct Case {
    QSize picture;
    QRect expected;
  };
  const Case cases[] = {
      {{100, 50}, {181, 78, 100, 50}},    // fits: centred, offsets truncated
      {{463, 207}, {0, 0, 463, 207}},     // exactly the box
      {{926, 207}, {0, 52, 463, 103}},    // too wide: fits the width, 103.5 truncated
      {{200, 414}, {181, 0, 100, 207}},   // too tall: fits the height
      {{4000, 3000}, {93, 0, 276, 207}},  // a photo: fits the height (276.0)
      {{500, 100}, {0, 57, 463, 92}},     // wider than the box only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviewPlacement(c.picture, box), c.expected)
        << c.picture.width() << "x" << c.picture.height();
  }
  // A picture with no size gets a null rectangle, so nothing is placed.
  EXPECT_TRUE(PreviewPlacement(QSize(), box).isNull());
}

// As these cases show, BmpSaveName cuts at the last dot anywhere in the path and writes ".bmp"
// there, or appends it when there is no dot. An upper-case "BMP" ending becomes lower case. A dot
// in a folder name counts as well, so "/a/b.c/d" becomes "/a/b.bmp".
TEST(BmpSaveNameTest, OnlyAnExactBmpEndingIsKept) {
  const std::pair<const char*, const char*> cases[] = {
      {"picture.jpg", "picture.bmp"}, {"name.v2", "name.bmp"}, {"back.BMP", "back.bmp"},
      {"my.pic.bmp", "my.pic.bmp"},   {"plain", "plain.bmp"},  {"/a/b.c/d", "/a/b.bmp"},
  };
  for (const auto& [chosen, written] : cases) {
    EXPECT_EQ(BmpSaveName(QString::fromLatin1(chosen)).toStdString(), written) << chosen;
  }
}

// Indexes 9, 10, 12 and 15 map to fixed palette colours. Index 0 and negative indexes mean there
// is no see-through colour, and the swatch shows the colour passed in for that case.
TEST(TransparentSwatchTest, PaletteColoursOrTheColourForNone) {
  const QColor none(1, 2, 3);
  struct Case {
    int index;
    QColor expected;
  };
  const Case cases[] = {{10, QColor(0, 255, 0)},
                        {12, QColor(255, 0, 0)},
                        {9, QColor(0, 0, 255)},
                        {15, QColor(255, 255, 255)},
                        {0, none},
                        {-1, none}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor::menuprops::TransparentSwatch(c.index, none), c.expected) << c.index;
  }
}

// The frame keeps each pixel as 0x00RRGGBB. The mask removes the 0xFF alpha byte that QImage
// reports for RGB32, and the reverse conversion gives back an RGB32 image equal to the original.
TEST(PictureFramesTest, ImagesBecomeFramesAndBackPixelForPixel) {
  const QImage image = Stripes(7, 5);
  const core::Bitmap frame = BitmapOfImage(image);
  ASSERT_EQ(frame.width, 7);
  ASSERT_EQ(frame.height, 5);
  EXPECT_EQ(frame.At(3, 2), image.pixel(3, 2) & 0x00FFFFFFu);
  EXPECT_EQ(frame.At(0, 0) >> 24, 0u) << "the fourth byte stays 0, as in the working grid";
  EXPECT_EQ(ImageOfBitmap(frame), image.convertToFormat(QImage::Format_RGB32));
}

TEST(ReadPictureFileTest, ReadsEveryFormatTheDialogsOffer) {
  ScratchFolder folder;
  const QImage image = Stripes(31, 17);
  struct Case {
    const char* name;
    const char* format;
    bool lossless;
  };
  const Case cases[] = {{"a.bmp", "BMP", true},
                        {"a.png", "PNG", true},
                        {"a.jpg", "JPEG", false},
                        {"named-wrong.png", "JPEG", false}};
  for (const Case& c : cases) {
    const QString path = QString::fromStdString((folder.path() / c.name).string());
    // A format that this Qt build cannot write is reported as a failure, and the remaining cases
    // still run.
    if (!image.save(path, c.format)) {
      ADD_FAILURE() << "Qt cannot write " << c.format;
      continue;
    }
    const editor::menuprops::PictureRead read = ReadPictureFile(path);
    ASSERT_TRUE(read.error.isEmpty()) << c.name << ": " << read.error.toStdString();
    EXPECT_EQ(read.picture.width, 31) << c.name;
    EXPECT_EQ(read.picture.height, 17) << c.name;
    if (c.lossless) {
      EXPECT_EQ(read.picture, BitmapOfImage(image)) << c.name;
    }
  }
  // Qt reads GIF but does not write it: a 1 x 1 white GIF made byte by byte.
  PutFileBytes(folder.path() / "dot.gif",
               {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
                0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 1,    0,    0x3B});
  const editor::menuprops::PictureRead dot =
      ReadPictureFile(QString::fromStdString((folder.path() / "dot.gif").string()));
  ASSERT_TRUE(dot.error.isEmpty()) << dot.error.toStdString();
  EXPECT_EQ(dot.picture.width, 1);
  // The single pixel of the GIF built above must come back as white in the frame's pixel form.
  EXPECT_EQ(dot.picture.At(0, 0), core::PixelValue(255, 255, 255));
}

// Each refusal leaves the picture empty, and its message either names the file or states the size
// limit.
TEST(ReadPictureFileTest, RefusesWhatCannotBeABackgroundNamingTheFile) {
  ScratchFolder folder;
  const auto path = [&](const char* name) {
    return QString::fromStdString((folder.path() / name).string());
  };
  PutFileBytes(folder.path() / "text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  // A real PNG header whose picture data is cut off.
  ASSERT_TRUE(Stripes(40, 40).save(path("whole.png"), "PNG"));
  std::vector<std::uint8_t> cut = FileBytes(folder.path() / "whole.png");
  // Keeping only the first 60 bytes leaves the start of a genuine PNG but drops most of its
  // picture data.
  cut.resize(60);
  PutFileBytes(folder.path() / "cut.png", cut);
  // These three files test the size limit: 10000 pixels in either direction is refused, and 9999
  // wide is accepted, so the limit includes 9999.
  ASSERT_TRUE(QImage(10000, 1, QImage::Format_RGB32).save(path("wide.png"), "PNG"));
  ASSERT_TRUE(QImage(1, 10000, QImage::Format_RGB32).save(path("tall.bmp"), "BMP"));
  ASSERT_TRUE(QImage(9999, 2, QImage::Format_RGB32).save(path("limit.png"), "PNG"));

  struct Case {
    const char* name;
    const char* says;
  };
  const Case refused[] = {{"text.jpg", "text.jpg could not be read"},
                          {"missing.png", "missing.png could not be read"},
                          {"cut.png", "cut.png could not be read"},
                          {"wide.png", "10000 x 1 pixels"},
                          {"tall.bmp", "9999 x 9999"}};
  for (const Case& c : refused) {
    const editor::menuprops::PictureRead read = ReadPictureFile(path(c.name));
    // A refused read never carries a partial picture alongside its message.
    EXPECT_TRUE(read.picture.Empty()) << c.name;
    EXPECT_NE(read.error.toStdString().find(c.says), std::string::npos)
        << c.name << ": " << read.error.toStdString();
  }
  // A file exactly at the limit is read without an error.
  const editor::menuprops::PictureRead limit = ReadPictureFile(path("limit.png"));
  EXPECT_TRUE(limit.error.isEmpty()) << limit.error.toStdString();
  EXPECT_EQ(limit.picture.width, 9999);
}

}  // namespace
}  // namespace corvale::testing
