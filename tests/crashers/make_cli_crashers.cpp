// Writes the damaged menus and packages of menu/ and package/ that corvale must refuse with
// exit status 1. Run once, from this folder, when a case is added:
//   cmake --build BUILD --target corvale_make_crashers && BUILD/bin/corvale_make_crashers .
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/foundation/bytes.h"
#include "support/menu_fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace menus = corvale::testing::menus;
using Bytes = std::vector<std::uint8_t>;

// Fills the given number of bytes from menus::Noise started at the seed. Each case passes its own
// seed.
Bytes Noise(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  menus::Noise noise(seed);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(noise.Next());
  return bytes;
}

// Writes the file and prints its path and size, so a run lists every case it made.
void Put(const fs::path& path, const Bytes& bytes) {
  menus::PutFileBytes(path, bytes);
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

// Saves one button menu twice, whole and without images. Each damaged case is a copy of one of
// these two with a few bytes changed or cut.
void WriteMenus(const fs::path& folder) {
  corvale::core::TZVMenu menu = menus::MakeButtonMenu(1);
  menu.title = "Damaged menu";
  const Bytes whole = menus::SaveMenuBytes(menu);
  corvale::core::MenuWriteOptions noImages;
  noImages.skipImages = true;
  const Bytes head = menus::SaveMenuBytes(menu, noImages);  // image count -1, no records
  // The save without images ends in its end byte. In the whole save, the first image record starts
  // at that same offset, so firstRecord indexes both.
  const std::size_t firstRecord = head.size() - 1;          // where the end byte stands

  // Only the first seven bytes remain, cutting off the head.
  Put(folder / "truncated_head.mnu", Bytes(whole.begin(), whole.begin() + 7));

  Bytes huge = whole;
  corvale::core::StoreU32(huge.data() + firstRecord + 8, 0x7FFFFFFF);   // width
  corvale::core::StoreU32(huge.data() + firstRecord + 12, 0x7FFFFFFF);  // height
  Put(folder / "huge_frame_size.mnu", huge);

  Bytes negative = whole;
  corvale::core::StoreI32(negative.data() + 12, -5);  // the title's length word
  Put(folder / "negative_string_length.mnu", negative);

  Bytes manyObjects = whole;
  // Byte 8 is set as the object count.
  manyObjects[8] = 255;
  Put(folder / "object_count_255.mnu", manyObjects);

  Bytes manyImages = head;
  // The two bytes hold 0x7FFF, low byte first.
  manyImages[9] = 0xFF;  // 32767, and not one record follows
  manyImages[10] = 0x7F;
  Put(folder / "image_count_32767.mnu", manyImages);

  // Everything before the first image record is kept, and 600 bytes of noise stand where the
  // records belong.
  Bytes garbage(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(firstRecord));
  const Bytes tail = Noise(600, 11);
  garbage.insert(garbage.end(), tail.begin(), tail.end());
  Put(folder / "garbage_image_records.mnu", garbage);
}

// Appends the 32-bit trailer word after the given bytes, stored by StoreU32.
Bytes WithTrailer(Bytes bytes, std::uint32_t trailer) {
  std::uint8_t word[4];
  corvale::core::StoreU32(word, trailer);
  bytes.insert(bytes.end(), word, word + 4);
  return bytes;
}

// "FPAK", version, reserved text of the given length word, reserved flag, row count.
Bytes PackageHead(std::uint32_t reservedLength, std::uint8_t rows) {
  // Magic "FPAK" followed by version bytes. The length word and the flag and row bytes follow
  // below.
  Bytes head = {'F', 'P', 'A', 'K', 2, 0, 0, 4};
  std::uint8_t word[4];
  corvale::core::StoreU32(word, reservedLength);
  head.insert(head.end(), word, word + 4);
  head.insert(head.end(), {1, 1, 0, 0, 0, 0, rows});
  return head;
}

void WritePackages(const fs::path& folder) {
  // A 256-byte noise player, with trailers that do not lead to a valid package.
  const Bytes player = Noise(256, 3);
  Put(folder / "bare_template.bin", WithTrailer(player, 0xFFFFFFF0));
  Put(folder / "trailer_zero.bin", WithTrailer(player, 0));
  Put(folder / "trailer_one.bin", WithTrailer(player, 1));

  Bytes noMagic = player;
  noMagic[100] = 'X';
  Put(folder / "no_fpak.bin", WithTrailer(noMagic, 101));

  Bytes cutTable = player;
  // The head claims 99 rows, but only one 256-byte row, padded with blanks, and four more bytes
  // follow.
  const Bytes head = PackageHead(0, 99);
  cutTable.insert(cutTable.end(), head.begin(), head.end());
  std::string row = "menu.mnu";
  row.resize(256, ' ');
  cutTable.insert(cutTable.end(), row.begin(), row.end());
  cutTable.insert(cutTable.end(), {0x10, 0x02, 0, 0});
  Put(folder / "table_cut_short.bin", WithTrailer(cutTable, 257));

  Bytes hugeReserved = player;
  // The reserved text claims 0x7FFFFFFF bytes, but nothing follows the head.
  const Bytes badHead = PackageHead(0x7FFFFFFF, 1);
  hugeReserved.insert(hugeReserved.end(), badHead.begin(), badHead.end());
  Put(folder / "reserved_text_huge.bin", WithTrailer(hugeReserved, 257));
}

}  // namespace

// Writes into the folder named by the first argument, or the current folder. It creates menu/ and
// package/ first, because Put writes straight into them.
int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(".");
  fs::create_directories(root / "menu");
  fs::create_directories(root / "package");
  WriteMenus(root / "menu");
  WritePackages(root / "package");
  return 0;
}
