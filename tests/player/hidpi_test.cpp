#include <gtest/gtest.h>

#include <QImage>

#include "core/formats/regionstring.h"
#include "platform/windowshape.h"
#include "player_fixture.h"

// On a screen of two device pixels per point (the run registered with QT_SCALE_FACTOR=2) the
// menu keeps every picture pixel as one device pixel: nothing is resampled, so nothing blurs,
// and the window, its controls and its outline measure half the menu's pixels in points.
namespace corvale::testing::player {
namespace {

using core::ImageState;

QRgb ScreenPixel(const core::Bitmap& frame, int x, int y) { return frame.At(x, y) | 0xFF000000u; }

class HiDpiPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::primaryScreen()->devicePixelRatio() == 1.0) {
      GTEST_SKIP() << "runs on a scaled screen only";
    }
  }
};

TEST_F(HiDpiPlayer, PicturesAreShownPixelForPixel) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Sharp", 2);
  PlayerRun run(disc.Build({{"sharp.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  ASSERT_EQ(window.devicePixelRatioF(), 2.0);
  EXPECT_EQ(window.size(), QSize(150, 60));
  // Button 2 sits at (80, 10) and measures 60 x 30 picture pixels.
  EXPECT_EQ(window.ImageControl(2)->geometry(), QRect(40, 5, 30, 15));
  EXPECT_EQ(window.WindowButton(3)->size(), QSize(30, 15));

  const QImage shown = window.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(300, 120));
  const core::Bitmap& background = *menu.Background();
  for (const QPoint p : {QPoint(1, 1), QPoint(299, 119), QPoint(151, 77), QPoint(250, 3)}) {
    EXPECT_EQ(shown.pixel(p), ScreenPixel(background, p.x(), p.y())) << p.x() << "," << p.y();
  }
  const core::Bitmap& up = *menu.Object(2).frames.Get(ImageState::Up, 0);
  for (const QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(59, 29), QPoint(33, 17)}) {
    EXPECT_EQ(shown.pixel(80 + p.x(), 10 + p.y()), ScreenPixel(up, p.x(), p.y()))
        << p.x() << "," << p.y();
  }
}

TEST_F(HiDpiPlayer, TheOutlineFollowsThePicturesPixels) {
  PlayerDisc disc;
  core::TZVMenu menu = menus::MakeMenu(10);  // 64 x 48, see-through border and holes
  menu.screenPosition = 1;
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  EXPECT_EQ(window.size(), QSize(32, 24));
  const QRegion pixels =
      platform::RegionFromShape(core::ParseRegionString(window.Menu().regionString));
  const QRegion points = QTransform::fromScale(0.5, 0.5).map(pixels);
  EXPECT_TRUE(window.mask().xored(points).isEmpty());
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));  // the see-through border
  EXPECT_TRUE(window.mask().contains(QPoint(16, 12)));
  EXPECT_EQ(window.mask().boundingRect(), QRect(1, 1, 30, 22));
}

}  // namespace
}  // namespace corvale::testing::player
