/*
 * Feeds the menu reader files that lie about their counts, stop early or carry random damage, and
 * checks three things: it stays within the bytes it was given, it keeps objects within the
 * caller's limit, and it sets the load error flag when data is lost. MenuOf255Objects builds a
 * file by hand from two writer outputs, so that the object count exceeds any limit. StreamBytes
 * supplies that file's raw image records. A parameterised suite cuts four kinds of file at every
 * length. Each load goes through fx::LoadMenuBytes into its own fresh document and report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/foundation/imageblock.h"
#include "support/menu_fixtures.h"

// Menu files made to hurt the reader: it must stay inside the bytes, keep to its limits and
// raise the load error flag.
namespace corvale::core {
namespace {

namespace fx = testing::menus;

// Runs the callback between opening part.bin in a throwaway folder for writing and closing it,
// then returns the bytes that landed in the file.
std::vector<std::uint8_t> StreamBytes(const std::function<void(MenuStream&)>& write) {
  fx::ScratchFolder folder;
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  EXPECT_TRUE(stream.OpenMenuStream("part.bin", folder.Folder(), StreamMode::Write, false));
  write(stream);
  EXPECT_TRUE(stream.CloseMenuStream());
  return fx::FileBytes(folder.path() / "part.bin");
}

// 255 placed-image records (a kind whose record is the same in every mode) after the settings,
// then image records for the background and for object 100.
std::vector<std::uint8_t> MenuOf255Objects() {
  MenuWriteOptions noImages;
  noImages.skipImages = true;
  TZVMenu menu = fx::MakeMenu();
  const auto none = fx::SaveMenuBytes(menu, noImages);
  menu.SetObjectCount(1);
  menu.Object(1) = fx::MakeObject(ObjectKind::PlacedImage, 1);
  const auto one = fx::SaveMenuBytes(menu, noImages);
  // A saved menu ends with its end byte, so the settings of the empty menu run up to none.size() -
  // 1. The one-object file has the same settings, then the object record, then the end byte, so
  // the record is the slice between those two points.
  const std::size_t settingsEnd = none.size() - 1;
  const std::vector<std::uint8_t> record(one.begin() + static_cast<std::ptrdiff_t>(settingsEnd),
                                         one.end() - 1);

  std::vector<std::uint8_t> bytes(none.begin(),
                                  none.begin() + static_cast<std::ptrdiff_t>(settingsEnd));
  // In the header, byte 8 holds the object count and bytes 9-10 hold the image count, low byte
  // first: here 2, for the two records written below.
  bytes[8] = 255;
  bytes[9] = 2;
  bytes[10] = 0;
  // Every one of the 255 records is a copy of object 1's, so every object carries the same
  // command.
  for (int n = 0; n < 255; ++n) bytes.insert(bytes.end(), record.begin(), record.end());
  // Image records follow the objects: place 0 for the background and place 100 for the last object
  // a full table can hold.
  const auto images = StreamBytes([&](MenuStream& out) {
    WriteBitmapField(out, 0, 0, false, *menu.Background(), 0);
    WriteBitmapField(out, 100, 0, false, fx::GradientPicture(6, 5, 3), 1);
  });
  bytes.insert(bytes.end(), images.begin(), images.end());
  // This is the closing end byte, the position the reader's endPosition must land on.
  bytes.push_back(0);
  return bytes;
}

TEST(HostileMenu, ObjectCountBeyondTheTableIsCut) {
  const auto bytes = MenuOf255Objects();
  // With limit 100, objects 101-255 are read and dropped (155 of them). With limit 20 the record
  // for place 100 is still read, so imagesRead stays 2 though that object is gone.
  for (int maxObjects : {100, 20}) {
    TZVMenu menu;
    MenuReadReport report;
    bool loadError = true;
    ASSERT_TRUE(fx::LoadMenuBytes(bytes, menu, {.maxObjects = maxObjects}, report, &loadError));
    EXPECT_FALSE(loadError);
    EXPECT_EQ(menu.objectCount, maxObjects);
    // objects has one slot more than objectCount because index 0 holds the background.
    EXPECT_EQ(menu.objects.size(), static_cast<std::size_t>(maxObjects) + 1);
    EXPECT_EQ(report.objectsDropped, 255 - maxObjects);
    EXPECT_EQ(report.imagesRead, 2);
    EXPECT_EQ(report.endPosition, static_cast<std::int64_t>(bytes.size()) - 1);
    EXPECT_EQ(menu.Object(maxObjects).command, "program1.exe");
    if (maxObjects == 100) {
      EXPECT_EQ(*menu.Object(100).frames.Get(ImageState::Up, 0), fx::GradientPicture(6, 5, 3));
    }
  }
}

TEST(HostileMenu, ImageCountLargerThanTheFileHolds) {
  auto bytes = fx::SaveMenuBytes(fx::MakeButtonMenu(2));
  bytes[9] = 0x30;  // 30000 records promised, 7 present
  bytes[10] = 0x75;
  TZVMenu menu;
  MenuReadReport report;
  bool loadError = false;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, menu, {}, report, &loadError));
  EXPECT_TRUE(loadError);
  // The reader flags the shortfall yet keeps the seven records it did find, including object 2's
  // Down frame.
  EXPECT_TRUE(report.imagesStopped);
  EXPECT_EQ(report.imagesRead, 7);
  EXPECT_LE(report.endPosition, static_cast<std::int64_t>(bytes.size()));
  EXPECT_TRUE(menu.Object(2).frames.HasFrame(ImageState::Down, 0));
}

// Describes one file to cut: a label for output, a factory for its bytes, and whether it must be
// read in snapshot mode.
struct TruncationCase {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  bool snapshot;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.name; }

class TruncatedMenu : public ::testing::TestWithParam<TruncationCase> {};

// Every cut before the end byte loses something the reader needs.
TEST_P(TruncatedMenu, EveryCutSetsTheLoadErrorFlag) {
  const TruncationCase& c = GetParam();
  const auto bytes = c.make();
  // The header is eleven bytes, so every case must have data past it.
  ASSERT_GT(bytes.size(), 11u);
  // Lengths run from 0 to size - 2, so every prefix lacks at least the end byte; the full file is
  // never tried.
  for (std::size_t length = 0; length + 1 < bytes.size(); ++length) {
    const std::vector<std::uint8_t> cut(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(length));
    TZVMenu menu;
    MenuReadReport report;
    bool loadError = false;
    const bool accepted = fx::LoadMenuBytes(cut, menu, {.snapshot = c.snapshot, .maxObjects = 100},
                                            report, &loadError);
    // A cut file may be refused outright or accepted with the flag set; only acceptance without
    // the flag fails.
    ASSERT_TRUE(!accepted || loadError) << "cut at " << length;
    // The reader must never report a position past the bytes it was given.
    ASSERT_LE(report.endPosition, static_cast<std::int64_t>(length));
  }
}

// PrintToStringParamName uses PrintTo above, so the instances are named Normal, Snapshot,
// VersionSix and VersionSeven.
INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedMenu,
    ::testing::Values(TruncationCase{"Normal",
                                     [] { return fx::SaveMenuBytes(fx::MakeSmallEveryKindMenu()); },
                                     false},
                      TruncationCase{"Snapshot",
                                     [] {
                                       return fx::SaveMenuBytes(fx::MakeSmallEveryKindMenu(),
                                                                fx::SnapshotOptions());
                                     },
                                     true},
                      TruncationCase{"VersionSix", [] { return fx::OldMenuBytes(6); }, false},
                      TruncationCase{"VersionSeven", [] { return fx::OldMenuBytes(7); }, false}),
    ::testing::PrintToStringParamName());

// Random damage anywhere: the reader finishes, stays inside the bytes and keeps its limits.
TEST(HostileMenu, DamagedBytesNeverLeadOutsideTheFile) {
  const auto bytes = fx::SaveMenuBytes(fx::MakeEveryKindMenu());
  // A fixed seed gives the same damaged files on every run.
  fx::Noise noise(77);
  int flagged = 0;
  for (int round = 0; round < 400; ++round) {
    auto damaged = bytes;
    // Each round overwrites at least one byte with a random value; two hits can land on the same
    // byte.
    const int hits = 1 + noise.Below(4);
    for (int h = 0; h < hits; ++h) {
      damaged[static_cast<std::size_t>(noise.Below(static_cast<int>(damaged.size())))] =
          static_cast<std::uint8_t>(noise.Next());
    }
    TZVMenu menu;
    MenuReadReport report;
    bool loadError = false;
    // A refused file needs no further checks; only accepted ones must keep the limits.
    if (!fx::LoadMenuBytes(damaged, menu, {.maxObjects = 100}, report, &loadError)) continue;
    ASSERT_LE(menu.objectCount, 100);
    ASSERT_EQ(menu.objects.size(), static_cast<std::size_t>(menu.objectCount) + 1);
    ASSERT_LE(report.endPosition, static_cast<std::int64_t>(damaged.size()));
    flagged += loadError ? 1 : 0;
  }
  // At least one round must have been flagged; otherwise no damage was ever detected and the
  // checks above prove little.
  EXPECT_GT(flagged, 0);
}

}  // namespace
}  // namespace corvale::core
