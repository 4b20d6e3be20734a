// The reader's picture budget and its mode for callers that need only the frames' sizes.
#include <gtest/gtest.h>

#include <vector>

#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

namespace corvale::core {
namespace {

namespace fx = testing::menus;

// Decoded bytes of a menu file's pictures: its frame records at 4 bytes a pixel and the PNG
// pictures it holds as RGBA.
std::int64_t DecodedBytes(const std::vector<std::uint8_t>& bytes, bool snapshot) {
  // Every frame record counts 4 bytes a pixel; a 64x48 frame gives 12288.
  std::int64_t total = 0;
  for (const fx::ImageRecordInfo& record : fx::ImageRecords(bytes, snapshot, snapshot)) {
    total += std::int64_t{record.picture.width} * record.picture.height * 4;
  }
  TZVMenu menu;
  MenuReadReport report;
  MenuReadOptions options;
  options.snapshot = snapshot;
  fx::LoadMenuBytes(bytes, menu, options, report);
  // PNG pictures count their decoded RGBA size, not their stored size.
  const auto png = [](const PngPicture& p) { return std::int64_t{p.width} * p.height * 4; };
  total += png(menu.defaultMenuImage);
  // Objects 1 to objectCount. The menu's own PNG is added above as defaultMenuImage.
  for (int n = 1; n <= menu.objectCount; ++n) {
    total += png(menu.Object(n).accessoryImage) + png(menu.Object(n).objectImage);
  }
  return total;
}

struct BudgetCase {
  const char* name;
  bool snapshot;
};

class PictureBudget : public ::testing::TestWithParam<BudgetCase> {};

// The budget equal to the need is within; one byte less is over. Either way the read returns true,
// and pictureBytes reports the full need, so the total is known before any frame is decoded. Over
// budget, no frames are read and loadError is set, but settings and objects still load.
TEST_P(PictureBudget, RefusesAMenuBeyondItBeforeReadingAFrameAndReadsOneWithin) {
  const TZVMenu menu = fx::MakeEveryKindMenu();
  const bool snapshot = GetParam().snapshot;
  const std::vector<std::uint8_t> bytes =
      fx::SaveMenuBytes(menu, snapshot ? fx::SnapshotOptions() : MenuWriteOptions{});
  ASSERT_FALSE(bytes.empty());
  const std::int64_t needed = DecodedBytes(bytes, snapshot);
  // Ensures the fixture holds more than a single 64x48 frame's worth of pictures.
  ASSERT_GT(needed, 64 * 48 * 4);

  for (const std::int64_t budget : {needed, needed - 1}) {
    SCOPED_TRACE(budget);
    MenuReadOptions options;
    options.snapshot = snapshot;
    options.pictureBudget = budget;
    TZVMenu read;
    MenuReadReport report;
    bool loadError = false;
    ASSERT_TRUE(fx::LoadMenuBytes(bytes, read, options, report, &loadError));
    EXPECT_EQ(report.pictureBytes, needed);
    const bool within = budget >= needed;
    EXPECT_EQ(report.overBudget, !within);
    EXPECT_EQ(loadError, !within);
    EXPECT_EQ(report.imagesRead, within ? report.header.imageCount : 0);
    EXPECT_EQ(read.Background() != nullptr, within);
    // The settings and objects are read either way.
    EXPECT_EQ(read.objectCount, menu.objectCount);
    EXPECT_EQ(read.title, menu.title);
  }
}

// Each case's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Files, PictureBudget,
                         ::testing::Values(BudgetCase{"Normal", false},
                                           BudgetCase{"Snapshot", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// Reads each file twice, once decoded and once skipping pixels. Both reads must end at the same
// byte and count the same images. Every frame must get the same size with no pixels.
TEST(SkipImageData, GivesEveryFrameItsSizeWithoutPixelsAndEndsWhereAFullReadEnds) {
  const TZVMenu menu = fx::MakeEveryKindMenu();
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw);
    const std::vector<std::uint8_t> bytes =
        fx::SaveMenuBytes(menu, raw ? fx::SnapshotOptions() : MenuWriteOptions{});
    MenuReadOptions full;
    full.snapshot = raw;
    TZVMenu decoded;
    MenuReadReport decodedReport;
    ASSERT_TRUE(fx::LoadMenuBytes(bytes, decoded, full, decodedReport));

    MenuReadOptions sizes = full;
    sizes.skipImageData = true;
    sizes.pictureBudget = 0;  // nothing is decoded, so nothing counts
    TZVMenu skipped;
    MenuReadReport report;
    // Starts true so the test shows that the read clears it.
    bool loadError = true;
    ASSERT_TRUE(fx::LoadMenuBytes(bytes, skipped, sizes, report, &loadError));
    EXPECT_FALSE(loadError);
    EXPECT_FALSE(report.overBudget);
    EXPECT_EQ(report.endPosition, decodedReport.endPosition);
    EXPECT_EQ(report.imagesRead, decodedReport.imagesRead);
    int frames = 0;
    // Starts at 0, so the menu's own frames are compared too.
    for (int n = 0; n <= menu.objectCount; ++n) {
      for (int state = 0; state < kImageStates; ++state) {
        for (int frame = 0; frame < kFrameSlots; ++frame) {
          const auto s = static_cast<ImageState>(state);
          const Bitmap* whole = decoded.Object(n).frames.Get(s, frame);
          const Bitmap* sized = skipped.Object(n).frames.Get(s, frame);
          ASSERT_EQ(whole != nullptr, sized != nullptr) << n << " " << state << " " << frame;
          if (whole == nullptr) continue;
          ++frames;
          EXPECT_EQ(sized->width, whole->width);
          EXPECT_EQ(sized->height, whole->height);
          EXPECT_TRUE(sized->pixels.empty());
        }
      }
    }
    EXPECT_GT(frames, 5);
  }
}

// Cutting 40 bytes leaves the last image block shorter than its record says. Even when skipping
// pixels, the reader checks the block fits. It stops with loadError set and one image fewer than
// the header counts.
TEST(SkipImageData, StillReportsARecordWhoseBlockTheFileCannotHold) {
  std::vector<std::uint8_t> bytes = fx::SaveMenuBytes(fx::MakeButtonMenu(2));
  bytes.resize(bytes.size() - 40);  // the last block is cut short
  MenuReadOptions options;
  options.skipImageData = true;
  TZVMenu read;
  MenuReadReport report;
  bool loadError = false;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, read, options, report, &loadError));
  EXPECT_TRUE(loadError);
  EXPECT_TRUE(report.imagesStopped);
  EXPECT_EQ(report.imagesRead, report.header.imageCount - 1);
}

}  // namespace
}  // namespace corvale::core
