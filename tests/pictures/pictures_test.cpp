/*
 * Tests the helpers that turn core bitmaps and PNG data into Qt images and into pixmaps at a
 * device pixel ratio, how PictureControl paints such a pixmap under each fit mode, and how a clock
 * label gets its colour and font. Painted renders a control into an image twice its size at ratio
 * two, pre-filled with kUnpainted, so pixels the control leaves alone can be told from frame
 * pixels. Missing or damaged input must give null images and pixmaps, and a ratio of zero or below
 * gives one pixel per unit.
 */
#include "pictures/pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/bitmap.h"
#include "pictures/clocklabel.h"
#include "pictures/picturecontrol.h"

namespace corvale::testing::pictures {
namespace {

using corvale::pictures::FrameImage;
using corvale::pictures::PictureControl;
using corvale::pictures::PngImage;
using corvale::pictures::ScreenPixmap;
using Fit = PictureControl::Fit;

// A colour SmallFrame never uses, marking pixels the control did not paint.
constexpr QRgb kUnpainted = qRgb(7, 7, 7);

// Four by two pixels, each of its own colour.
core::Bitmap SmallFrame() {
  core::Bitmap frame(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Red is 40x+10 and green 100y+20, with blue fixed at 200: pixel (3,1) is (130,120,200), so
      // every pixel differs.
      frame.At(x, y) = core::PixelValue(static_cast<std::uint8_t>(40 * x + 10),
                                        static_cast<std::uint8_t>(100 * y + 20), 200);
    }
  }
  return frame;
}

// Frame pixels are stored without alpha; setting the top byte makes them opaque QRgb values,
// matching what an RGB32 image reads back.
QRgb FramePixel(const core::Bitmap& frame, int x, int y) { return frame.At(x, y) | 0xFF000000u; }

// What the control paints, on a screen of two device pixels per unit.
QImage Painted(PictureControl& control) {
  // At ratio two, each unit of the control covers two by two device pixels of the target.
  QImage target(control.size() * 2, QImage::Format_RGB32);
  target.setDevicePixelRatio(2.0);
  target.fill(kUnpainted);
  // Only DrawChildren is passed, so no window background is painted and untouched pixels keep
  // kUnpainted.
  control.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
  return target;
}

struct FitCase {
  Fit fit;
  QSize controlSize;  // in units; ignored when auto-sized
  QSize expectedSize;
  int scale;  // device pixels per frame pixel each way
};

class PictureControlAtRatioTwo : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureControlAtRatioTwo, DrawsTheFramePixelForPixelOrInWholeBlocks) {
  const FitCase& c = GetParam();
  const core::Bitmap frame = SmallFrame();
  PictureControl control(nullptr, c.fit);
  control.resize(c.controlSize);
  // The four by two frame is given at ratio two, so it spans two by one units.
  control.SetPicture(ScreenPixmap(FrameImage(frame), 2.0));
  ASSERT_EQ(control.size(), c.expectedSize);

  const QImage painted = Painted(control);
  for (int y = 0; y < painted.height(); ++y) {
    for (int x = 0; x < painted.width(); ++x) {
      // Maps each device pixel back to a frame pixel by integer division; with Fixed at 3 by 2
      // units (6 by 4 pixels), pixels with x of 4 or more lie outside the frame and must keep
      // kUnpainted.
      const int fx = x / c.scale;
      const int fy = y / c.scale;
      const QRgb expected =
          fx < frame.width && fy < frame.height ? FramePixel(frame, fx, fy) : kUnpainted;
      ASSERT_EQ(painted.pixel(x, y), expected) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fits, PictureControlAtRatioTwo,
    ::testing::Values(
        // Four by two pixels take two by one units.
        FitCase{Fit::AutoSize, QSize(9, 9), QSize(2, 1), 1},
        // The rest of a larger control is left as it was.
        FitCase{Fit::Fixed, QSize(3, 2), QSize(3, 2), 1},
        // Twice the picture's units: every pixel becomes a sharp two by two block.
        FitCase{Fit::Stretch, QSize(4, 2), QSize(4, 2), 2}),
    [](const ::testing::TestParamInfo<FitCase>& fitCase) {
      switch (fitCase.param.fit) {
        case Fit::AutoSize:
          return std::string("AutoSize");
        case Fit::Stretch:
          return std::string("Stretch");
        case Fit::Fixed:
          return std::string("Fixed");
      }
      return std::string("Unknown");
    });

TEST(PictureControl, ChangingToAutoSizeTakesThePictureSizeAndClearingKeepsTheSize) {
  PictureControl control(nullptr, Fit::Stretch);
  control.resize(30, 20);
  control.SetPicture(ScreenPixmap(FrameImage(SmallFrame()), 2.0));
  EXPECT_EQ(control.size(), QSize(30, 20));
  // Switching to AutoSize resizes the control to the picture's two by one units.
  control.SetFit(Fit::AutoSize);
  EXPECT_EQ(control.FitMode(), Fit::AutoSize);
  EXPECT_EQ(control.size(), QSize(2, 1));
  control.SetFit(Fit::Fixed);
  control.resize(30, 20);
  control.ClearPicture();
  EXPECT_TRUE(control.Picture().isNull());
  // With the picture cleared, AutoSize keeps the 30 by 20 size instead of shrinking.
  control.SetFit(Fit::AutoSize);
  EXPECT_EQ(control.size(), QSize(30, 20));
  // Nothing to show: nothing painted.
  const QImage painted = Painted(control);
  EXPECT_EQ(painted.pixel(0, 0), kUnpainted);
}

std::vector<std::uint8_t> EncodedPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encodes the image as PNG into memory through a QBuffer.
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return {bytes.begin(), bytes.end()};
}

TEST(Pictures, PngPicturesKeepTheirTransparency) {
  QImage drawn(2, 1, QImage::Format_ARGB32);
  drawn.setPixel(0, 0, qRgba(10, 20, 30, 255));
  // One opaque pixel and one fully transparent pixel.
  drawn.setPixel(1, 0, qRgba(0, 0, 0, 0));
  core::PngPicture picture;
  picture.data = EncodedPng(drawn);
  // Converted to ARGB32 so the pixels compare with alpha included.
  const QImage image = PngImage(picture).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(2, 1));
  EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 255));
  EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
}

TEST(Pictures, DamagedOrMissingPicturesGiveNullImagesAndPixmaps) {
  core::Bitmap shortFrame(3, 3);
  // Eight pixels are fewer than the three by three the frame claims, so FrameImage must return
  // null.
  shortFrame.pixels.resize(8);
  EXPECT_TRUE(FrameImage(shortFrame).isNull());

  core::PngPicture garbage;
  // Data whose first bytes look like a PNG but do not decode, then empty data, then a null image:
  // each must give a null result.
  garbage.data = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_TRUE(PngImage(garbage).isNull());
  EXPECT_TRUE(PngImage(core::PngPicture()).isNull());
  EXPECT_TRUE(ScreenPixmap(QImage(), 2.0).isNull());
}

TEST(Pictures, AScreenWithoutAPixelRatioDrawsOnePixelPerUnit) {
  // Zero and negative ratios both fall back to 1.0, keeping the full four by two size.
  for (const qreal ratio : {0.0, -1.0}) {
    const QPixmap pixmap = ScreenPixmap(FrameImage(SmallFrame()), ratio);
    EXPECT_EQ(pixmap.devicePixelRatio(), 1.0) << ratio;
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(4, 2)) << ratio;
  }
}

// Opaque pixels of image within `tolerance` of colour in each channel.
int PixelsNear(const QImage& image, QColor colour, int tolerance = 40) {
  int near = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Only nearly opaque pixels count, and each channel must lie within the tolerance.
      if (c.alpha() > 200 && std::abs(c.red() - colour.red()) <= tolerance &&
          std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance) {
        ++near;
      }
    }
  }
  return near;
}

TEST(ClockLabel, StoredColoursHaveRedInTheLowByte) {
  // The low byte is red: 0x0780FF gives red 0xFF, green 0x80, blue 0x07; the top byte of
  // 0xAB123456 is ignored.
  EXPECT_EQ(corvale::pictures::StoredColour(0x0780FFu), QColor(255, 128, 7));
  EXPECT_EQ(corvale::pictures::StoredColour(0xAB123456u), QColor(0x56, 0x34, 0x12));
}

TEST(ClockLabel, FontTakesWhatTheMenuStoresAndTheRestFromTheFallback) {
  QFont fallback(QStringLiteral("Arial"), 11);
  fallback.setBold(true);
  struct Case {
    core::FontSpec stored;
    QString family;
    int pointSize;
    bool bold, italic, underline;
  };
  // Only -1 turns a style on, and 0 or 1 leave it off even when the fallback is bold; an empty
  // family and a size of 0 take the fallback's; the byte \xe9 must become U+00E9.
  const std::vector<Case> cases = {
      {{"", 0, 0, 0, 0}, "Arial", 11, false, false, false},
      {{"Tahoma", 9, -1, 0, -1}, "Tahoma", 9, true, false, true},
      {{"Caf\xe9 Sans", 0, 1, -1, 1}, QStringLiteral("Caf\u00e9 Sans"), 11, false, true, false},
  };
  for (const Case& c : cases) {
    const QFont font = corvale::pictures::ClockLabelFont(c.stored, fallback);
    EXPECT_EQ(font.family(), c.family);
    EXPECT_EQ(font.pointSize(), c.pointSize) << c.family.toStdString();
    EXPECT_EQ(font.bold(), c.bold) << c.family.toStdString();
    EXPECT_EQ(font.italic(), c.italic) << c.family.toStdString();
    EXPECT_EQ(font.underline(), c.underline) << c.family.toStdString();
  }
}

// The player's window stands on the button face, the editor's canvas in a page of the window
// colour: the label draws the menu's colour on each.
TEST(ClockLabel, IsDrawnInTheClockColourWhateverItStandsOn) {
  const QColor clock(255, 128, 7);
  // Each role is painted white, so black text or a missing colour would show.
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
    QWidget parent;
    parent.setBackgroundRole(role);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(role, Qt::white);
    parent.setPalette(palette);
    parent.resize(200, 60);
    auto* label = new QLabel(&parent);
    core::FontSpec font;
    font.size = 20;
    // A bold value of -1 turns bold on.
    font.bold = -1;
    corvale::pictures::StyleClockLabel(*label, font, 0x0780FFu, QFont(QStringLiteral("Arial")));
    label->setText(QStringLiteral("12:34:56"));
    label->adjustSize();
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage drawn = label->grab().toImage();
    // More than 20 pixels must be near the clock colour, and none within 60 of black, on every
    // role.
    EXPECT_GT(PixelsNear(drawn, clock), 20) << role;
    EXPECT_EQ(PixelsNear(drawn, Qt::black, 60), 0) << role;
  }
}

}  // namespace
}  // namespace corvale::testing::pictures
