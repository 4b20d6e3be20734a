#include <QLocale>

#include "canvas_fixture.h"
#include "platform/clocktext.h"

namespace corvale::testing::canvas {
namespace {

using editor::ImageControl;

QRgb ShownPixel(ImageControl* control, int x, int y) {
  return control->grab().toImage().pixel(x, y);
}

TEST_F(CanvasTest, SetObjectFrameSwitchesTheShownUpFrameUntilTheFramesAreRestored) {
  ImageControl* image = Canvas().ImageButton(1);
  for (const int frame : {2, 1, 0, 2}) {
    Canvas().SetObjectFrame(1, frame);
    EXPECT_EQ(image->Tag(), frame);
    for (const QPoint p : {QPoint(0, 0), QPoint(40, 20), QPoint(17, 9)}) {
      EXPECT_EQ(ShownPixel(image, p.x(), p.y()),
                ScreenPixel(Frame(1, ImageState::Up, frame), p.x(), p.y()))
          << "frame " << frame;
    }
  }
  // A frame the object does not have changes nothing.
  Canvas().SetObjectFrame(1, 3);
  EXPECT_EQ(image->Tag(), 2);
  // Timer1's rule: frame 0 again, the mark gone.
  Canvas().RestoreObjectFrames();
  EXPECT_EQ(image->Tag(), 0);
  EXPECT_EQ(ShownPixel(image, 5, 5), ScreenPixel(Frame(1, ImageState::Up, 0), 5, 5));
}

TEST_F(CanvasTest, StoringAFrameCopiesItIntoTheMenuAndShowsItWhereItIsShown) {
  // The frame the button shows: replaced on screen at once.
  const core::Bitmap red = menus::SolidPicture(41, 21, core::PixelValue(200, 10, 10));
  Canvas().SetObjectFrame(1, ImageState::Up, 0, red);
  EXPECT_EQ(*menu_.Object(1).frames.Get(ImageState::Up, 0), red);
  EXPECT_EQ(ShownPixel(Canvas().ImageButton(1), 3, 3), qRgb(200, 10, 10));
  // A frame it does not show: stored, the screen unchanged.
  const core::Bitmap blue = menus::SolidPicture(41, 21, core::PixelValue(10, 10, 200));
  Canvas().SetObjectFrame(1, ImageState::Down, 0, blue);
  EXPECT_EQ(*menu_.Object(1).frames.Get(ImageState::Down, 0), blue);
  EXPECT_EQ(ShownPixel(Canvas().ImageButton(1), 3, 3), qRgb(200, 10, 10));
  // A placed image shows its frame 1.
  const core::Bitmap green = menus::SolidPicture(44, 24, core::PixelValue(10, 200, 10));
  Canvas().SetObjectFrame(4, ImageState::Up, 1, green);
  EXPECT_EQ(ShownPixel(Canvas().ImageButton(4), 43, 23), qRgb(10, 200, 10));
  // A new background resizes the canvas.
  const core::Bitmap background = menus::GradientPicture(520, 240, 3);
  Canvas().SetObjectFrame(0, ImageState::Up, 0, background);
  EXPECT_EQ(Canvas().Canvas()->size(), QSize(520, 240));
  EXPECT_EQ(PixelOf(Canvas().BackgroundControl(), {519, 239}), ScreenPixel(background, 519, 239));
}

TEST_F(CanvasTest, RefreshShowsEveryObjectAsItsRecordNowSays) {
  // A dialog turned object 3 into a Windows button and resized object 1.
  menu_.Object(3).kind = static_cast<int>(ObjectKind::WindowsButton);
  menu_.Object(3).caption = "&Go";
  menu_.Object(1).width = 60;
  menu_.Object(1).height = 30;
  Canvas().RefreshObjectControls();
  EXPECT_TRUE(Canvas().WindowButton(3)->isVisible());
  EXPECT_FALSE(Canvas().ImageButton(3)->isVisible());
  EXPECT_EQ(Canvas().WindowButton(3)->text(), "&Go");
  EXPECT_EQ(Canvas().ImageButton(1)->size(), QSize(60, 30));
  // Up frame 0 stretched over the new size: its corners stay in the corners.
  const core::Bitmap& up = Frame(1, ImageState::Up, 0);
  EXPECT_EQ(ShownPixel(Canvas().ImageButton(1), 59, 29), ScreenPixel(up, 40, 20));
}

TEST_F(CanvasTest, TextButtonsAreRenderedAgainOnRefresh) {
  menu_.Object(3).objectImage = {};
  Canvas().RefreshObjectControls();
  const core::PngPicture& rendered = menu_.Object(3).objectImage;
  EXPECT_EQ(rendered.width, 43);
  EXPECT_EQ(rendered.height, 23);
  EXPECT_FALSE(Canvas().ImageButton(3)->Picture().isNull());
}

TEST_F(CanvasTest, ClockLabelsShowTheTimeAndDateFormatsAndFollowEachTick) {
  QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9));
  Canvas().SetClock([&now] { return now; });
  const QLocale locale = QLocale::system();
  EXPECT_EQ(Canvas().TimeLabel()->text(), platform::ClockTimeText(locale, QTime(14, 7, 9)));
  EXPECT_EQ(Canvas().DateLabel()->text(), platform::ClockDateText(locale, QDate(2026, 3, 5)));
  EXPECT_TRUE(Canvas().TimeLabel()->text().contains("07"));

  now = QDateTime(QDate(2027, 11, 30), QTime(9, 58, 1));
  // Nothing changes until the tick.
  EXPECT_EQ(Canvas().TimeLabel()->text(), platform::ClockTimeText(locale, QTime(14, 7, 9)));
  Canvas().UpdateClockLabels();
  EXPECT_EQ(Canvas().TimeLabel()->text(), platform::ClockTimeText(locale, QTime(9, 58, 1)));
  EXPECT_EQ(Canvas().DateLabel()->text(),
            platform::ClockDateText(locale, QDate(2027, 11, 30)));
  EXPECT_TRUE(Canvas().DateLabel()->text().contains("30"));
  EXPECT_TRUE(Canvas().DateLabel()->text().contains("2027"));
  // The label grows with its text.
  EXPECT_GE(Canvas().TimeLabel()->width(),
            Canvas().TimeLabel()->fontMetrics().horizontalAdvance(Canvas().TimeLabel()->text()));
}

}  // namespace
}  // namespace corvale::testing::canvas
