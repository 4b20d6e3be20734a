/*
 * Builds the seed files for two fuzz targets in memory and checks that each one behaves as its
 * name claims. Sound menus and snapshots must pass ReadsClean, cut or damaged ones must fail it,
 * and region strings must parse as valid unless their name starts with null. Sound seeds come from
 * the writer, and the damaged ones are derived from them, so the two maps must be built in that
 * order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "support/menu_fixtures.h"

// The seed files of the menu-reader and region-parser fuzz targets, made by the writer. Each
// seed must read as its name says. With CORVALE_WRITE_FUZZ_SEEDS set to a folder the seeds are
// also written there (one subfolder per fuzz target), which is how fuzz/corpus/ is refreshed.
namespace corvale::core {
namespace {

namespace fx = testing::menus;
using Bytes = std::vector<std::uint8_t>;

// length must not exceed bytes.size().
Bytes Cut(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Object 1 is of the given kind, and object 2 is an exit button.
TZVMenu SmallMenuOf(ObjectKind kind) {
  TZVMenu menu = fx::MakeMenu();
  menu.SetObjectCount(2);
  menu.Object(1) = fx::MakeObject(kind, 1);
  menu.Object(2) = fx::MakeExitButton(2);
  fx::ShrinkPictures(menu);
  return menu;
}

// Seeds that must read whole, without damage.
std::map<std::string, Bytes> SoundMenuSeeds() {
  std::map<std::string, Bytes> seeds;
  const char* kindNames[] = {"graphical",    "windows",     "text",
                             "placed_image", "placed_text", "placed_shape"};
  // The loop index is cast to ObjectKind and also picks the name from kindNames, so the array must
  // follow the kinds' numeric order.
  for (int kind = 0; kind <= 5; ++kind) {
    seeds[std::string("v8_") + kindNames[kind] + ".mnu"] =
        fx::SaveMenuBytes(SmallMenuOf(static_cast<ObjectKind>(kind)));
  }
  const TZVMenu every = fx::MakeSmallEveryKindMenu();
  seeds["v8_every_kind.mnu"] = fx::SaveMenuBytes(every);
  TZVMenu opaque = every;
  // This is the same menu with transparentColour set to 0.
  opaque.transparentColour = 0;
  seeds["v8_no_see_through.mnu"] = fx::SaveMenuBytes(opaque);
  TZVMenu backgroundOnly = fx::MakeMenu();
  fx::ShrinkPictures(backgroundOnly);
  seeds["v8_background_only.mnu"] = fx::SaveMenuBytes(backgroundOnly);
  seeds["snapshot.und"] = fx::SaveMenuBytes(every, fx::SnapshotOptions());
  seeds["snapshot_skip_images.und"] = fx::SaveMenuBytes(every, fx::SnapshotOptions(true));
  Bytes nine = seeds["v8_every_kind.mnu"];
  // Byte 5 is the major version; a 9 must read as 8 does.
  nine[5] = 9;
  seeds["v9_every_kind.mnu"] = nine;
  seeds["v6.mnu"] = fx::OldMenuBytes(6);
  seeds["v7.mnu"] = fx::OldMenuBytes(7);
  return seeds;
}

// Seeds cut short or damaged: the reader must flag them.
std::map<std::string, Bytes> DamagedMenuSeeds(const std::map<std::string, Bytes>& sound) {
  std::map<std::string, Bytes> seeds;
  const Bytes& every = sound.at("v8_every_kind.mnu");
  // Cutting at 7 bytes stops inside the 11-byte header.
  seeds["truncated_head.mnu"] = Cut(every, 7);
  seeds["truncated_settings.mnu"] = Cut(every, 200);
  seeds["truncated_objects.mnu"] = Cut(every, every.size() / 3);
  seeds["truncated_images.mnu"] = Cut(every, every.size() - 20);
  seeds["truncated_snapshot.und"] =
      Cut(sound.at("snapshot.und"), sound.at("snapshot.und").size() - 9);
  seeds["truncated_v6.mnu"] = Cut(sound.at("v6.mnu"), sound.at("v6.mnu").size() / 2);
  Bytes promised = sound.at("v8_graphical.mnu");
  promised[9] = 0xFF;  // 32767 images promised
  promised[10] = 0x7F;
  seeds["image_count_too_large.mnu"] = promised;
  return seeds;
}

std::map<std::string, std::string> RegionSeeds() {
  return {
      {"left_column.txt", "0003000200000001Y000200000001"},
      {"size_only.txt", "00030002"},
      {"null_upper.txt", "NULL"},
      {"null_lower.txt", "null"},
      {"holes.txt", BuildRegionString(fx::BackgroundWithHoles(40, 30, 10, 2, 6, 11), 10)},
      {"cut_short.txt", "0003000200000001Y00"},
      {"letters.txt", "00030002000000a1"},
      {"out_of_range.txt", "00030002Y000900000001000099990002"},
  };
}

// A seed reads clean when it is accepted with no load error and reading ends on its last byte;
// maxObjects is 100, as in the hostile tests.
bool ReadsClean(const Bytes& bytes, bool snapshot) {
  TZVMenu menu;
  MenuReadReport report;
  bool loadError = true;
  return fx::LoadMenuBytes(bytes, menu, {.snapshot = snapshot, .maxObjects = 100}, report,
                           &loadError) &&
         !loadError && report.endPosition == static_cast<std::int64_t>(bytes.size()) - 1;
}

// Files ending in .und are read in snapshot mode.
bool IsSnapshot(const std::string& name) { return name.ends_with(".und"); }

TEST(FuzzSeeds, ReadAsTheirNamesSay) {
  const auto sound = SoundMenuSeeds();
  for (const auto& [name, bytes] : sound) {
    EXPECT_GT(bytes.size(), 11u) << name;
    // Every seed is longer than the header and shorter than 8000 bytes.
    EXPECT_LT(bytes.size(), 8000u) << name;
    EXPECT_TRUE(ReadsClean(bytes, IsSnapshot(name))) << name;
  }
  const auto damaged = DamagedMenuSeeds(sound);
  for (const auto& [name, bytes] : damaged) {
    EXPECT_FALSE(ReadsClean(bytes, IsSnapshot(name))) << name;
  }
  for (const auto& [name, text] : RegionSeeds()) {
    const RegionShape shape = ParseRegionString(text);
    // rfind("null", 0) == 0 means the name starts with null, and only those seeds must parse as
    // invalid.
    EXPECT_EQ(shape.valid, name.rfind("null", 0) != 0) << name;
  }

  const char* target = std::getenv("CORVALE_WRITE_FUZZ_SEEDS");
  // If the variable is unset or empty, the test only checks and writes nothing.
  if (target == nullptr || *target == '\0') return;
  const std::filesystem::path root(target);
  std::filesystem::create_directories(root / "fuzz_menu_reader");
  std::filesystem::create_directories(root / "fuzz_region_parser");
  for (const auto* seeds : {&sound, &damaged}) {
    for (const auto& [name, bytes] : *seeds)
      fx::PutFileBytes(root / "fuzz_menu_reader" / name, bytes);
  }
  for (const auto& [name, text] : RegionSeeds()) {
    fx::PutFileBytes(root / "fuzz_region_parser" / name, Bytes(text.begin(), text.end()));
  }
}

}  // namespace
}  // namespace corvale::core
