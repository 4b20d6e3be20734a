#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/formats/menufile.h"
#include "core/foundation/imageblock.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

// Frames the editor reads stay deflated until they are shown: the menu reads, compares and saves
// as if every frame had been inflated.
namespace corvale::core {
namespace {

using testing::ScriptedPrompter;
namespace fx = testing::menus;

// Every frame slot of every object that holds a frame.
struct FrameSlotRef {
  int object;
  ImageState state;
  int frame;
};
std::vector<FrameSlotRef> FilledSlots(const TZVMenu& menu) {
  std::vector<FrameSlotRef> slots;
  for (int n = 0; n <= menu.objectCount; ++n) {
    for (int s = 0; s < kImageStates; ++s) {
      const auto state = static_cast<ImageState>(s);
      for (int f = 0; f < kFrameSlots; ++f) {
        if (menu.Object(n).frames.HasFrame(state, f)) slots.push_back({n, state, f});
      }
    }
  }
  return slots;
}

std::int64_t InflatedBytes(const TZVMenu& menu) {
  std::int64_t bytes = 0;
  for (const TZVButton& object : menu.objects) bytes += object.frames.InflatedPackedBytes();
  return bytes;
}

class PackedFramesTest : public ::testing::Test {
 protected:
  // The editor's reading of the file's bytes.
  bool Read(const std::vector<std::uint8_t>& bytes) {
    fx::PutFileBytes(folder.path() / "m.mnu", bytes);
    return ReadMenuFile(stream, menu, "m.mnu", folder.Folder(), false, {}, &report);
  }
  // Every frame inflated as it is read.
  static TZVMenu EagerRead(const std::vector<std::uint8_t>& bytes) {
    TZVMenu eager;
    MenuReadReport eagerReport;
    fx::LoadMenuBytes(bytes, eager, MenuReadOptions{}, eagerReport);
    return eager;
  }

  fx::ScratchFolder folder;
  ScriptedPrompter prompter;
  MenuStream stream{prompter, "Caption"};
  TZVMenu menu;
  MenuReadReport report;
};

TEST_F(PackedFramesTest, OnlyTheFramesShownFirstAreInflatedAndEveryFrameReadsAsBefore) {
  const auto bytes = fx::SaveMenuBytes(fx::MakeEveryKindMenu());
  ASSERT_TRUE(Read(bytes));
  ASSERT_TRUE(prompter.shown.empty());
  const TZVMenu eager = EagerRead(bytes);

  const auto slots = FilledSlots(menu);
  ASSERT_EQ(slots.size(), FilledSlots(eager).size());
  int keptPacked = 0;
  for (const FrameSlotRef& slot : slots) {
    SCOPED_TRACE(std::to_string(slot.object) + "/" + std::to_string(static_cast<int>(slot.state)) +
                 "/" + std::to_string(slot.frame));
    const PackedFrame* packed = menu.Object(slot.object).frames.Packed(slot.state, slot.frame);
    ASSERT_NE(packed, nullptr);
    const bool shownFirst =
        slot.state == ImageState::Up &&
        (slot.frame == 0 || menu.Object(slot.object).Is(ObjectKind::PlacedImage));
    EXPECT_EQ(packed->Inflated(), shownFirst);
    keptPacked += shownFirst ? 0 : 1;
  }
  EXPECT_GE(keptPacked, 6);  // the button's frames 1 and 2, Active, Down and two Accessory

  // Asking for the pixels gives what inflating on reading gave.
  for (const FrameSlotRef& slot : slots) {
    const Bitmap* lazy = menu.Object(slot.object).frames.Get(slot.state, slot.frame);
    const Bitmap* read = eager.Object(slot.object).frames.Get(slot.state, slot.frame);
    ASSERT_NE(lazy, nullptr);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*lazy, *read);
  }
  EXPECT_EQ(menu, eager);

  // Letting the pixels go keeps the frames; they come back the same.
  const std::int64_t before = InflatedBytes(menu);
  EXPECT_GT(before, 0);
  for (TZVButton& object : menu.objects) object.frames.Deflate();
  EXPECT_EQ(InflatedBytes(menu), 0);
  EXPECT_EQ(FilledSlots(menu).size(), slots.size());
  EXPECT_EQ(menu, eager);
  EXPECT_EQ(InflatedBytes(menu), before);
}

TEST_F(PackedFramesTest, SavingWritesTheStoredBlocksWithoutInflatingThem) {
  const auto bytes = fx::SaveMenuBytes(fx::MakeEveryKindMenu());
  ASSERT_TRUE(Read(bytes));
  for (TZVButton& object : menu.objects) object.frames.Deflate();

  // A save, and a snapshot that needs the raw pixels, give the eager menu's bytes.
  const TZVMenu eager = EagerRead(bytes);
  EXPECT_EQ(fx::SaveMenuBytes(menu), bytes);
  EXPECT_EQ(fx::SaveMenuBytes(menu, fx::SnapshotOptions()),
            fx::SaveMenuBytes(eager, fx::SnapshotOptions()));
  // Only what the menu shows first may have been inflated (the background makes the shape).
  for (const FrameSlotRef& slot : FilledSlots(menu)) {
    if (slot.state == ImageState::Up &&
        (slot.frame == 0 || menu.Object(slot.object).Is(ObjectKind::PlacedImage))) {
      continue;
    }
    EXPECT_FALSE(menu.Object(slot.object).frames.Packed(slot.state, slot.frame)->Inflated());
  }

  // A frame replaced in memory is written from its new pixels.
  const Bitmap replaced = fx::GradientPicture(41, 21, 99);
  menu.Object(1).frames.Set(ImageState::Active, 0, replaced);
  TZVMenu expected = eager;
  expected.Object(1).frames.Set(ImageState::Active, 0, replaced);
  EXPECT_EQ(fx::SaveMenuBytes(menu), fx::SaveMenuBytes(expected));
}

TEST_F(PackedFramesTest, DamagedPixelsAreFoundOnReadingWhetherShownFirstOrNot) {
  const auto good = fx::SaveMenuBytes(fx::MakeButtonMenu(2));
  const auto records = fx::ImageRecords(good, false, false);
  struct Case {
    const char* name;
    ImageState state;
  };
  for (const Case& c :
       {Case{"shown first", ImageState::Up}, Case{"kept packed", ImageState::Down}}) {
    SCOPED_TRACE(c.name);
    std::size_t index = records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].object == 2 && records[i].state == static_cast<int>(c.state)) index = i;
    }
    ASSERT_LT(index, records.size());
    auto bytes = good;
    // Tag, head and block length: the zlib stream starts 24 bytes in.
    const auto at = static_cast<std::size_t>(records[index].position) + 24 + 12;
    bytes[at] ^= 0x5A;
    bytes[at + 1] ^= 0xA5;

    TZVMenu eager;
    MenuReadReport eagerReport;
    bool eagerError = false;
    fx::LoadMenuBytes(bytes, eager, MenuReadOptions{}, eagerReport, &eagerError);
    ASSERT_TRUE(eagerError);

    prompter.shown.clear();
    menu = TZVMenu();
    ASSERT_TRUE(Read(bytes));
    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{"Only " + std::to_string(eagerReport.imagesRead) + " of " +
                                            std::to_string(records.size()) + " images loaded.",
                                        "Error loading binary menu data."}));
    EXPECT_EQ(report.imagesRead, eagerReport.imagesRead);
    EXPECT_FALSE(menu.Object(2).frames.HasFrame(c.state, 0));
  }
}

TEST_F(PackedFramesTest, CopiesShareTheBlockAndInflateItOnceFromAnyThread) {
  ASSERT_TRUE(Read(fx::SaveMenuBytes(fx::MakeEveryKindMenu())));
  const FrameTable copy = menu.Object(1).frames;
  ASSERT_FALSE(copy.Packed(ImageState::Accessory, 1)->Inflated());
  const Bitmap* seen[2] = {};
  std::thread a([&] { seen[0] = copy.Get(ImageState::Accessory, 1); });
  std::thread b([&] { seen[1] = menu.Object(1).frames.Get(ImageState::Accessory, 1); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(*seen[0], fx::GradientPicture(30, 30, 8));
  // The copy lets its pixels go on its own.
  FrameTable deflated = copy;
  deflated.Deflate();
  EXPECT_FALSE(deflated.Packed(ImageState::Accessory, 1)->Inflated());
  EXPECT_TRUE(copy.Packed(ImageState::Accessory, 1)->Inflated());
  EXPECT_EQ(deflated, copy);
}

TEST(CheckInflateExactTest, LargeAndSmallStreamsMustGiveExactlyTheirBytes) {
  for (const int side : {64, 1100}) {  // one inflated whole, one through a window
    SCOPED_TRACE(side);
    const Bitmap picture = fx::NoisyPicture(side, side, 7);
    const std::span<const std::uint8_t> pixels(
        reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), picture.pixels.size() * 4);
    const auto block = DeflateBlock(pixels);
    const std::span<const std::uint8_t> zlib = std::span(block).subspan(4);
    const auto bytes = static_cast<std::int64_t>(pixels.size());
    EXPECT_TRUE(CheckInflateExact(zlib, bytes));
    EXPECT_FALSE(CheckInflateExact(zlib, bytes - 4));
    EXPECT_FALSE(CheckInflateExact(zlib, bytes + 4));
    EXPECT_FALSE(CheckInflateExact(zlib.first(zlib.size() / 2), bytes));
    auto damaged = std::vector<std::uint8_t>(zlib.begin(), zlib.end());
    damaged[damaged.size() - 2] ^= 0xFF;  // the checksum
    EXPECT_FALSE(CheckInflateExact(damaged, bytes));
  }
}

}  // namespace
}  // namespace corvale::core
