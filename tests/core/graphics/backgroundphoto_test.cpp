/*
 * Checks how a photo becomes the backdrop. LockedPhotoSize and the two locked-slider helpers keep
 * the photo's shape within the size sliders. PhotoBackground falls back to kMissingPhotoColour
 * when there is no photo or no scaler. RenderBackdrop scales the photo through a PhotoScaler,
 * reuses the result until the photo or size changes, and draws border and banner on top.
 * RecordingScaler supplies a nearest-neighbour PhotoScaler that logs each call, so tests can count
 * scalings and see which routine was chosen; one test runs the real Scaler instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "background_testgrid.h"
#include "core/graphics/background.h"
#include "core/graphics/scaling.h"

namespace corvale::core {
namespace {

using testing::PixelsAre;

// -- Lock Aspect Ratio -------------------------------------------------------------------------

struct LockedSizeCase {
  int photoWidth;
  int photoHeight;
  PictureSize expected;
};

class LockedPhotoSizeTest : public ::testing::TestWithParam<LockedSizeCase> {};

// Width is fitted to 800 first and the height follows. A height then over 600 is cut to 600
// without narrowing the width, and sides below 60 x 40 are raised. Halves round to even: 1600 x
// 401 gives 800 x 200.5, kept as 200, while 403 gives 201.5 → 202.
TEST_P(LockedPhotoSizeTest, FollowsThePhotoWithinTheSliders) {
  const LockedSizeCase& c = GetParam();
  EXPECT_EQ(LockedPhotoSize(c.photoWidth, c.photoHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockedPhotoSizeTest,
    ::testing::Values(LockedSizeCase{1000, 500, {800, 400}},  // width limited first
                      LockedSizeCase{300, 200, {300, 200}},
                      LockedSizeCase{500, 1000, {500, 600}},  // height limited by its slider
                      LockedSizeCase{30, 20, {60, 40}},       // both raised to the minimum
                      LockedSizeCase{400, 201, {400, 201}}, LockedSizeCase{800, 201, {800, 201}},
                      LockedSizeCase{1600, 401, {800, 200}},    // 200.5 goes to even
                      LockedSizeCase{1600, 403, {800, 202}}));  // 201.5 goes to even

struct SliderCase {
  int photoWidth;
  int photoHeight;
  int moved;
  int heightForWidth;
  int widthForHeight;
};

class LockedSliderTest : public ::testing::TestWithParam<SliderCase> {};

// The other side is the moved one times the photo's ratio, rounded half to even, then held to the
// slider range. 256 × 201 / 512 = 100.5 → 100, and 256 × 512 / 201 = 652.1 → 652. For a 100 x 1000
// photo, width 100 asks height 1000, cut to 600; height 100 asks width 10, raised to 60.
TEST_P(LockedSliderTest, OtherSideFollowsToTheNearestEven) {
  const SliderCase& c = GetParam();
  EXPECT_EQ(LockedHeightForWidth(c.photoWidth, c.photoHeight, c.moved), c.heightForWidth);
  EXPECT_EQ(LockedWidthForHeight(c.photoWidth, c.photoHeight, c.moved), c.widthForHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedSliderTest,
                         ::testing::Values(SliderCase{512, 201, 256, 100, 652},  // 100.5 -> 100
                                           SliderCase{512, 203, 256, 102, 646},  // 101.5 -> 102
                                           SliderCase{201, 512, 256, 600, 100},
                                           SliderCase{203, 512, 256, 600, 102},
                                           SliderCase{200, 100, 120, 60, 240},
                                           SliderCase{100, 1000, 100, 600, 60}));  // limited

// -- Photo scaling -----------------------------------------------------------------------------

// Nearest-neighbour stand-in for the scaling routines; records how it was called.
struct RecordingScaler {
  struct Call {
    int width;
    int height;
    bool smooth;
  };
  std::vector<Call> calls;

  // The lambda captures this, so the RecordingScaler must outlive every use of the returned
  // PhotoScaler. x × source.width / width maps target column 39 of 80 to source column 9 of 20 and
  // column 40 to 10, the first right-hand column.
  PhotoScaler Scaler() {
    return [this](const Bitmap& source, int width, int height, bool smooth) {
      calls.push_back({width, height, smooth});
      Bitmap target(width, height);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          target.At(x, y) = source.At(x * source.width / width, y * source.height / height);
        }
      }
      return target;
    };
  }
};

// Four quarters in four colours.
Bitmap Quarters(int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The halves split at width / 2 and height / 2: top-left yellow, top-right green,
      // bottom-left red, bottom-right blue.
      const bool right = x >= width / 2;
      const bool lower = y >= height / 2;
      picture.At(x, y) = RgbPixel(right ? (lower ? RgbColour{0, 0, 255} : RgbColour{0, 255, 0})
                                        : (lower ? RgbColour{255, 0, 0} : RgbColour{255, 255, 0}));
    }
  }
  return picture;
}

// Photo only, at 80 x 60, so each pixel traces to one source pixel with no border or banner over
// it.
BackgroundSettings PhotoOnly() {
  BackgroundSettings settings;
  settings.backgroundKind = BackgroundKind::kPhoto;
  settings.borderKind = BorderKind::kNone;
  settings.bannerKind = BannerKind::kNone;
  settings.width = 80;
  settings.height = 60;
  return settings;
}

TEST(BackgroundPhoto, MissingFileGivesTheStandInColour) {
  PhotoState photo;
  RecordingScaler scaler;
  // No source is set, so no scaler call is expected and the whole picture takes
  // kMissingPhotoColour.
  const Bitmap picture = PhotoBackground(photo, 70, 50, false, scaler.Scaler());
  ASSERT_EQ(picture.width, 70);
  ASSERT_EQ(picture.height, 50);
  EXPECT_TRUE(PixelsAre(picture, {{0, 0, kMissingPhotoColour}, {69, 49, kMissingPhotoColour}}));
  EXPECT_TRUE(scaler.calls.empty());

  photo.source = Quarters(4, 4);
  const Bitmap unscaled = PhotoBackground(photo, 70, 50, false, nullptr);
  EXPECT_TRUE(PixelsAre(unscaled, {{0, 0, kMissingPhotoColour}})) << "no scaler supplied";
}

TEST(BackgroundPhoto, ScaledPhotoBecomesTheBackground) {
  PhotoState photo;
  photo.source = Quarters(20, 10);
  RecordingScaler scaler;
  BackgroundSettings settings = PhotoOnly();
  settings.highQualityScaling = true;
  // 20 x 10 to 80 x 60 scales by 4 and 6, so row 29 reads source row 29 × 10 / 60 = 4 (upper) and
  // row 30 reads 5 (lower).
  const Bitmap picture = RenderBackdrop(settings, photo, scaler.Scaler(), 10).picture;
  ASSERT_EQ(picture.width, 80);
  ASSERT_EQ(picture.height, 60);
  EXPECT_TRUE(PixelsAre(picture, {{0, 0, {255, 255, 0}},
                                  {39, 29, {255, 255, 0}},
                                  {40, 29, {0, 255, 0}},
                                  {39, 30, {255, 0, 0}},
                                  {79, 59, {0, 0, 255}}}));
  ASSERT_EQ(scaler.calls.size(), 1u);
  EXPECT_TRUE(scaler.calls[0].smooth) << "High Quality Scaling picks the smooth routine";
}

TEST(BackgroundPhoto, ScalesAgainOnlyForANewPhotoOrSize) {
  PhotoState photo;
  photo.source = Quarters(20, 10);
  RecordingScaler scaler;
  BackgroundSettings settings = PhotoOnly();
  // Scaling is reused across renders that share this PhotoState; the second render with the same
  // settings must not call the scaler.
  RenderBackdrop(settings, photo, scaler.Scaler(), 10);
  RenderBackdrop(settings, photo, scaler.Scaler(), 10);
  EXPECT_EQ(scaler.calls.size(), 1u) << "same photo, same size";

  settings.width = 100;
  const Bitmap wider = RenderBackdrop(settings, photo, scaler.Scaler(), 10).picture;
  ASSERT_EQ(scaler.calls.size(), 2u);
  EXPECT_EQ(wider.width, 100);
  // highQualityScaling is left at its default here, and the call reports smooth as false.
  EXPECT_FALSE(scaler.calls[1].smooth);

  photo.source = Quarters(4, 4);
  // sourceIsNew is what marks the replaced photo; the size stays 100 x 60.
  photo.sourceIsNew = true;
  RenderBackdrop(settings, photo, scaler.Scaler(), 10);
  EXPECT_EQ(scaler.calls.size(), 3u) << "a new photo at the same size";
}

// The wizard's real routines: a photo of four flat quarters keeps its quarters at the new size
// with either of them.
TEST(BackgroundPhoto, TheRealScalersFillThePicture) {
  Scaler scaler;
  for (bool smooth : {false, true}) {
    PhotoState photo;
    photo.source = Quarters(20, 10);
    BackgroundSettings settings = PhotoOnly();
    settings.highQualityScaling = smooth;
    const Bitmap picture = RenderBackdrop(settings, photo, PhotoScalerFor(scaler), 10).picture;
    ASSERT_EQ(picture.width, 80);
    ASSERT_EQ(picture.height, 60);
    // The checks sit well inside each quarter, away from the seams at column 40 and row 30.
    EXPECT_TRUE(PixelsAre(picture, {{0, 0, {255, 255, 0}},
                                    {20, 10, {255, 255, 0}},
                                    {60, 10, {0, 255, 0}},
                                    {20, 50, {255, 0, 0}},
                                    {79, 59, {0, 0, 255}}}))
        << (smooth ? "smooth" : "fast");
  }
}

// Bevelled thickness 1 puts row 0 half way from yellow to white (blue 127.5 → 127) and row 59 half
// way from blue to black. The banner starts at 1 + 3 = 4 and, with capital height 10, ends at row
// 4 + 10 + 4 = 18, so row 19 shows the photo.
TEST(BackgroundPhoto, BorderAndBannerGoOverThePhoto) {
  PhotoState photo;
  photo.source = Quarters(20, 10);
  RecordingScaler scaler;
  BackgroundSettings settings = PhotoOnly();
  settings.borderKind = BorderKind::kBevelled;
  settings.borderThickness = 1;
  settings.bannerKind = BannerKind::kSingle;
  const Bitmap picture = RenderBackdrop(settings, photo, scaler.Scaler(), 10).picture;
  EXPECT_TRUE(PixelsAre(picture, {{10, 0, {255, 255, 127}},   // lit half way
                                  {40, 59, {0, 0, 127}},      // shaded half way
                                  {4, 4, {0, 102, 204}},      // banner
                                  {4, 19, {255, 255, 0}}}));  // below the banner: the photo
}

}  // namespace
}  // namespace corvale::core
