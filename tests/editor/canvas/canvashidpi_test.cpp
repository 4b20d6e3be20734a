#include "canvas_fixture.h"

// On a screen of two device pixels per point (the run registered with QT_SCALE_FACTOR=2) every
// picture pixel is one device pixel: controls measure half the model's pixels.
namespace corvale::testing::canvas {
namespace {

class HiDpi : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    if (Canvas().PixelRatio() == 1.0) GTEST_SKIP() << "runs on a scaled screen only";
  }
};

TEST_F(HiDpi, PicturesAreDrawnPixelForPixel) {
  ASSERT_EQ(Canvas().PixelRatio(), 2.0);
  EXPECT_EQ(Canvas().Canvas()->size(), QSize(kBackgroundWidth / 2, kBackgroundHeight / 2));
  EXPECT_EQ(Canvas().ImageButton(4)->geometry(), QRect(95, 60, 22, 12));
  EXPECT_EQ(Canvas().Logical(190), 95);
  EXPECT_EQ(Canvas().Physical(95), 190);

  const QImage canvas = Canvas().Canvas()->grab().toImage();
  ASSERT_EQ(canvas.size(), QSize(kBackgroundWidth, kBackgroundHeight));
  const core::Bitmap& background = Frame(0, ImageState::Up, 0);
  for (const QPoint p : {QPoint(1, 1), QPoint(301, 17), QPoint(479, 199)}) {
    EXPECT_EQ(canvas.pixel(p), ScreenPixel(background, p.x(), p.y())) << p.x() << "," << p.y();
  }
  // The placed image at (190, 120): its frame 1, one pixel to one pixel, odd pixels included.
  const core::Bitmap& placed = Frame(4, ImageState::Up, 1);
  for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(43, 23), QPoint(17, 9)}) {
    EXPECT_EQ(canvas.pixel(190 + p.x(), 120 + p.y()), ScreenPixel(placed, p.x(), p.y()))
        << p.x() << "," << p.y();
  }
}

TEST_F(HiDpi, ClockLabelIsDrawnInTheClockColour) {
  QLabel* time = Canvas().TimeLabel();
  ASSERT_TRUE(time->isVisible());
  EXPECT_GT(PixelsNear(time, QColor(255, 128, 7)), 20);
  EXPECT_EQ(PixelsNear(time, Qt::black, 60), 0);
}

}  // namespace
}  // namespace corvale::testing::canvas
