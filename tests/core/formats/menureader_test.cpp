/*
 * Checks that reading a saved menu restores the document. Normal files read back equal and re-save
 * to the same bytes, snapshots keep in the target document what they do not carry, and damaged
 * image records or headers are refused or flagged. Expected documents are built by applying the
 * reader's own changes to the saved menu: a rebuilt region string, and a placed image's frame 1
 * copied into frame 0. Each test saves with fx::SaveMenuBytes, reads with fx::LoadMenuBytes, and
 * then compares the document, the MenuReadReport and sometimes the load error flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

namespace corvale::core {
namespace {

namespace fx = testing::menus;

// Files hold a placeholder as a placed image's frame 0; readers put the picture of frame 1
// there as well.
TZVMenu WithPlacedPicturesInFrameZero(TZVMenu menu) {
  // Objects are numbered from 1, since index 0 is the background. Get(Up, 1) is dereferenced, so
  // every placed image must have a frame 1.
  for (int n = 1; n <= menu.objectCount; ++n) {
    TZVButton& object = menu.Object(n);
    if (object.kind == static_cast<std::int32_t>(ObjectKind::PlacedImage)) {
      object.frames.Set(ImageState::Up, 0, *object.frames.Get(ImageState::Up, 1));
    }
  }
  return menu;
}

// What a normal save and a fresh read give back.
TZVMenu AfterNormalRoundTrip(TZVMenu menu) {
  // A normal save rebuilds the region string from the background and its transparent colour, so
  // the expected document must do the same.
  menu.regionString = BuildRegionString(*menu.Background(), menu.transparentColour);
  return WithPlacedPicturesInFrameZero(std::move(menu));
}

TEST(ReadMenuBody, NormalFileOfEveryKindReadsBackAndWritesTheSameBytes) {
  const TZVMenu menu = fx::MakeEveryKindMenu();
  const auto bytes = fx::SaveMenuBytes(menu);
  ASSERT_FALSE(bytes.empty());
  TZVMenu read;
  MenuReadReport report;
  bool loadError = true;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, read, {}, report, &loadError));
  EXPECT_FALSE(loadError);
  // Equality covers the whole document, so any field the round trip loses or changes fails here.
  EXPECT_TRUE(read == AfterNormalRoundTrip(menu));
  EXPECT_EQ(report.imagesRead, CountImageRecords(menu));
  EXPECT_FALSE(report.imagesStopped);
  // endPosition is the index of the last byte: the reader stops on the end byte rather than past
  // it.
  EXPECT_EQ(report.endPosition, static_cast<std::int64_t>(bytes.size()) - 1);
  EXPECT_EQ(report.header.major, 8);
  // Saving what was read must give the file back byte for byte.
  EXPECT_EQ(fx::SaveMenuBytes(read), bytes);
}

TEST(ReadMenuBody, SnapshotOfEveryKindKeepsWhatItDoesNotCarry) {
  const TZVMenu menu = fx::MakeEveryKindMenu();
  const auto bytes = fx::SaveMenuBytes(menu, fx::SnapshotOptions());
  ASSERT_FALSE(bytes.empty());
  const MenuReadOptions snapshot{.snapshot = true};

  // Into the document it was taken from: everything comes back as it was.
  TZVMenu undone = menu;
  MenuReadReport report;
  bool loadError = true;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, undone, snapshot, report, &loadError));
  EXPECT_FALSE(loadError);
  TZVMenu expected = menu;
  // A snapshot read leaves the region string as "null" rather than rebuilding it; everything else
  // matches the source.
  expected.regionString = "null";
  EXPECT_TRUE(undone == expected);

  // Into an empty document: pictures and shape values that snapshots leave out stay empty,
  // and writing it again gives the same snapshot.
  TZVMenu fresh;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, fresh, snapshot, report, &loadError));
  EXPECT_FALSE(loadError);
  // Object 6's picture and shape values are not carried, so they stay empty, while frames such as
  // object 1's are carried.
  EXPECT_TRUE(fresh.defaultMenuImage.Empty());
  EXPECT_TRUE(fresh.Object(6).objectImage.Empty());
  EXPECT_EQ(fresh.Object(6).shapeParams, ShapeParams{});
  EXPECT_EQ(fresh.Object(1).frames, menu.Object(1).frames);
  EXPECT_EQ(fx::SaveMenuBytes(fresh, fx::SnapshotOptions()), bytes);
}

TEST(ReadMenuBody, PlacedShapeCarriesPictureAndValuesOnlyInNormalFiles) {
  TZVMenu menu = fx::MakeMenu();
  menu.SetObjectCount(1);
  menu.Object(1) = fx::MakeObject(ObjectKind::PlacedShape, 1);
  const ShapeParams values = menu.Object(1).shapeParams;

  TZVMenu normal;
  MenuReadReport report;
  ASSERT_TRUE(fx::LoadMenuBytes(fx::SaveMenuBytes(menu), normal, {}, report));
  EXPECT_EQ(normal.Object(1).shapeParams, values);
  EXPECT_EQ(normal.Object(1).objectImage, menu.Object(1).objectImage);

  // The editor redraws the shape from the values it still holds.
  TZVMenu edited = menu;
  edited.Object(1).shapeParams.lineThickness = 9;
  ASSERT_TRUE(fx::LoadMenuBytes(fx::SaveMenuBytes(menu, fx::SnapshotOptions()), edited,
                                {.snapshot = true}, report));
  EXPECT_EQ(edited.Object(1).shapeParams.lineThickness, 9);
  EXPECT_EQ(edited.Object(1).objectImage, menu.Object(1).objectImage);
}

TEST(ReadMenuBody, SkippedImagesKeepThePicturesAndOtherCountsReplaceThem) {
  const TZVMenu menu = fx::MakeButtonMenu(3);
  TZVMenu document = menu;
  document.Object(2).frames.Set(ImageState::Down, 1, fx::GradientPicture(4, 4, 1));
  MenuReadReport report;
  // SnapshotOptions(true) gives an image count of -1, so the reader leaves every frame as the
  // document holds it; object 2's extra Down frame survives.
  ASSERT_TRUE(fx::LoadMenuBytes(fx::SaveMenuBytes(menu, fx::SnapshotOptions(true)), document,
                                {.snapshot = true}, report));
  EXPECT_EQ(report.header.imageCount, -1);
  EXPECT_TRUE(document.Object(2).frames.HasFrame(ImageState::Down, 1));
  EXPECT_EQ(document.Object(1).frames, menu.Object(1).frames);

  // A snapshot with images replaces each object's frames as a whole, so the extra frame is gone.
  ASSERT_TRUE(fx::LoadMenuBytes(fx::SaveMenuBytes(menu, fx::SnapshotOptions()), document,
                                {.snapshot = true}, report));
  EXPECT_FALSE(document.Object(2).frames.HasFrame(ImageState::Down, 1));
  EXPECT_EQ(document.Object(2).frames, menu.Object(2).frames);
}

TEST(ReadMenuBody, PlacedImagePictureFillsFramesZeroAndOne) {
  TZVMenu menu = fx::MakeMenu();
  menu.SetObjectCount(1);
  menu.Object(1) = fx::MakeObject(ObjectKind::PlacedImage, 1);
  const Bitmap picture = *menu.Object(1).frames.Get(ImageState::Up, 1);
  // Frame 0 must start out different from frame 1; otherwise the check that the reader copied
  // frame 1 over it would pass by chance.
  ASSERT_NE(*menu.Object(1).frames.Get(ImageState::Up, 0), picture);
  TZVMenu read;
  MenuReadReport report;
  ASSERT_TRUE(fx::LoadMenuBytes(fx::SaveMenuBytes(menu), read, {}, report));
  // Three records: the background and the placed image's two frames.
  EXPECT_EQ(report.imagesRead, 3);
  ASSERT_TRUE(read.Object(1).frames.HasFrame(ImageState::Up, 0));
  EXPECT_EQ(*read.Object(1).frames.Get(ImageState::Up, 0), picture);
  EXPECT_EQ(*read.Object(1).frames.Get(ImageState::Up, 1), picture);
  EXPECT_EQ(read.Object(1).frames.CountFrames(ImageState::Up), 2);
}

TEST(ReadMenuBody, ObjectsBeyondTheLimitAreReadAndDropped) {
  const TZVMenu menu = fx::MakeButtonMenu(8);
  TZVMenu read;
  MenuReadReport report;
  bool loadError = true;
  ASSERT_TRUE(
      fx::LoadMenuBytes(fx::SaveMenuBytes(menu), read, {.maxObjects = 3}, report, &loadError));
  EXPECT_FALSE(loadError);
  EXPECT_EQ(read.objectCount, 3);
  EXPECT_EQ(read.objects.size(), 4u);
  EXPECT_EQ(report.objectsDropped, 5);
  // Images of dropped objects are still read. 25 is one background record plus three per button
  // for eight buttons, the same count that gives 7 for two buttons.
  EXPECT_EQ(report.imagesRead, 25);
  EXPECT_EQ(read.Object(3).command, menu.Object(3).command);
  EXPECT_EQ(read.Object(3).frames, menu.Object(3).frames);
}

TEST(ReadMenuBody, LaterVersionsReadAsVersionEight) {
  const TZVMenu menu = fx::MakeEveryKindMenu();
  auto bytes = fx::SaveMenuBytes(menu);
  ASSERT_FALSE(bytes.empty());
  TZVMenu eight;
  MenuReadReport report;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, eight, {}, report));
  for (std::uint8_t major : {std::uint8_t{9}, std::uint8_t{200}}) {
    // Byte 5 is the major version.
    bytes[5] = major;
    TZVMenu later;
    bool loadError = true;
    ASSERT_TRUE(fx::LoadMenuBytes(bytes, later, {}, report, &loadError));
    EXPECT_FALSE(loadError);
    EXPECT_EQ(report.header.major, major);
    // A later version must read exactly as version 8 does, with no load error.
    EXPECT_TRUE(later == eight);
  }
}

// Records name their own place; a place outside the file's range is damage.
TEST(ReadMenuBody, ImageRecordOutsideTheTableStopsTheImages) {
  const TZVMenu menu = fx::MakeButtonMenu(2);
  const auto bytes = fx::SaveMenuBytes(menu);
  const auto records = fx::ImageRecords(bytes, false, false);
  ASSERT_EQ(records.size(), 7u);
  struct Patch {
    int offset;  // from the record's tag
    std::uint8_t value;
  };
  // Each patch changes one byte of the fourth record, counted from its tag.
  for (const Patch& patch : {Patch{2, 101}, Patch{3, 4}, Patch{4, 101}, Patch{7, 0x80}}) {
    auto damaged = bytes;
    damaged[static_cast<std::size_t>(records[3].position + patch.offset)] = patch.value;
    TZVMenu read;
    MenuReadReport report;
    bool loadError = false;
    ASSERT_TRUE(fx::LoadMenuBytes(damaged, read, {}, report, &loadError));
    EXPECT_TRUE(loadError) << patch.offset;
    EXPECT_TRUE(report.imagesStopped);
    // Reading stops at the damaged record, so only the three records before it count, and no later
    // record, such as object 2's Active frame, is applied.
    EXPECT_EQ(report.imagesRead, 3);
    EXPECT_FALSE(read.Object(2).frames.HasFrame(ImageState::Active, 0));
  }
}

TEST(ReadMenuHeader, RefusesWhatIsNoMenuOfVersionSixOrLater) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool accepted;
  };
  // Accepted cases: a version 6 header, and a header whose first four bytes are not MENU. Refused
  // cases: byte 4 set to 2, major version 5, ten bytes, and no bytes at all.
  const std::vector<Case> cases = {
      {{'M', 'E', 'N', 'U', 1, 6, 0, 0, 3, 0xFE, 0xFF}, true},
      {{'X', 'X', 'X', 'X', 1, 8, 1, 2, 200, 5, 1, 0}, true},
      {{'M', 'E', 'N', 'U', 2, 8, 0, 0, 0, 0, 0}, false},
      {{'M', 'E', 'N', 'U', 1, 5, 0, 0, 0, 0, 0}, false},
      {{'M', 'E', 'N', 'U', 1, 8, 0, 0, 0, 0}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    testing::ScriptedPrompter prompter;
    MenuStream stream(prompter, "Caption");
    stream.OpenMemory(c.bytes);
    MenuHeader header;
    EXPECT_EQ(ReadMenuHeader(stream, header), c.accepted);
    EXPECT_LE(stream.Position(), static_cast<std::int64_t>(c.bytes.size()));
    if (c.accepted) {
      EXPECT_TRUE(prompter.shown.empty());
      EXPECT_EQ(header.objectCount, c.bytes[8]);
      // The image count is a signed 16-bit value, low byte first: 0xFE, 0xFF reads as -2, and 5, 1
      // reads as 261.
      EXPECT_EQ(header.imageCount, static_cast<std::int16_t>(c.bytes[9] | c.bytes[10] << 8));
      // An accepted header leaves the stream at byte 11, where the body begins.
      EXPECT_EQ(stream.Position(), 11);
    } else {
      // A refusal shows exactly one information message, under the stream's caption.
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].text, kNotAMenuMessage);
      EXPECT_EQ(prompter.shown[0].kind, MessageKind::Information);
      EXPECT_EQ(prompter.shown[0].caption, "Caption");
    }
  }
}

}  // namespace
}  // namespace corvale::core

namespace corvale::core {
namespace {

// Undo must give back every picture: those of objects after the 100th, which menu files cannot
// hold, and a placed image's unscaled source in frame 0.
TEST(ReadMenuBody, SnapshotKeepsPicturesMenuFilesCannotHold) {
  TZVMenu menu = fx::MakeMenu(0);
  // The last two objects, reached below as 101 and 102, lie past kMaxImageObject.
  menu.SetObjectCount(kMaxImageObject + 2);
  for (int n = 1; n <= menu.objectCount; ++n) {
    menu.Object(n) = fx::MakeObject(ObjectKind::WindowsButton, n);
  }
  menu.Object(kMaxImageObject + 1) = fx::MakeObject(ObjectKind::GraphicalButton, 101);
  TZVButton& placed = menu.Object(kMaxImageObject + 2) =
      fx::MakeObject(ObjectKind::PlacedImage, 102);
  // Frame 0 gets its own picture, unlike frame 1, so an undo that copied frame 1 over it would
  // fail the comparison.
  placed.frames.Set(ImageState::Up, 0, fx::GradientPicture(9, 7, 77));
  fx::ShrinkPictures(menu);

  const auto bytes = fx::SaveMenuBytes(menu, fx::SnapshotOptions());
  ASSERT_FALSE(bytes.empty());
  TZVMenu undone = fx::MakeMenu(0);
  MenuReadReport report;
  bool loadError = true;
  ASSERT_TRUE(fx::LoadMenuBytes(bytes, undone, {.snapshot = true}, report, &loadError));
  EXPECT_FALSE(loadError);
  EXPECT_EQ(report.imagesRead, CountImageRecords(menu, true));
  EXPECT_TRUE(undone.Object(101).frames == menu.Object(101).frames);
  EXPECT_TRUE(undone.Object(102).frames == menu.Object(102).frames);
}

}  // namespace
}  // namespace corvale::core
