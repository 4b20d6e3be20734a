/*
 * Tests the bitmap block. WriteBitmapField writes a 16-byte head: tag 5, a marker, object and
 * state as single bytes, then frame, width and height as 32-bit little-endian words. The raw
 * pixels follow, or in the deflated form a length c, the unpacked size u and a zlib stream. The
 * head is the same in both forms, so ReadBitmapField must be told which form to read, and it must
 * check every size before trusting it. The remaining tests cover DeflateBlock, InflateBlock and
 * InflateExact, also across threads, and the TBmpArray conversions between bitmap, grids and PNG.
 */
#include "core/foundation/imageblock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <climits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/foundation/bytes.h"
#include "core/foundation/pngcodec.h"
#include "core/foundation/stream_helpers.h"

namespace corvale::core {
namespace {

using namespace corvale::testing;
using Bytes = std::vector<std::uint8_t>;

// A picture with every byte of its pixels in use, the fourth one included.
Bitmap Drawn(std::int32_t width, std::int32_t height) {
  Bitmap picture(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // The values x*7, y*13, x^y and 200+x+y make neighbouring pixels differ in every byte, so a
      // swapped or dropped byte shows.
      picture.At(x, y) =
          PixelValue(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                     static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(200 + x + y));
    }
  }
  return picture;
}

Bytes PixelBytes(const Bitmap& picture) {
  // Views the pixels as bytes in memory order, four per pixel.
  const auto* p = reinterpret_cast<const std::uint8_t*>(picture.pixels.data());
  return {p, p + picture.pixels.size() * 4};
}

Bytes Zlib(const Bytes& data) {
  // compressBound gives room for the worst case, and the buffer is then cut to the size compress2
  // reports.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9), Z_OK);
  out.resize(size);
  return out;
}

Bytes Head(std::int64_t width, std::int64_t height, std::uint8_t marker = 1) {
  // Object, state and frame are zero, leaving width and height to vary.
  return Concat({{5, marker, 0, 0}, Le32(0), Le32(width), Le32(height)});
}

TEST(ImageBlock, RawOneByOneFrameLayout) {
  Bitmap picture(1, 1, 0x11223344);
  Bytes bytes = WrittenBytes([&](MenuStream& s) { WriteBitmapField(s, 7, 2, true, picture, 3); });
  // The head bytes, then the pixel's four bytes in memory order: 0x11223344 comes out as 44 33 22
  // 11.
  EXPECT_EQ(bytes, (Bytes{5, 1, 7, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}));
}

TEST(ImageBlock, DeflatedOneByOneFrameLayout) {
  Bitmap picture(1, 1, 0x11223344);
  Bytes bytes =
      WrittenBytes([&](MenuStream& s) { WriteBitmapField(s, 100, 3, false, picture, 100); });
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
            (Bytes{5, 1, 100, 3, 100, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  // c follows the 16-byte head and counts u's 4 bytes plus the zlib stream, so the whole block is
  // 20 + c bytes.
  const std::uint32_t c = LoadU32(&bytes[16]);
  const Bytes stream(bytes.begin() + 24, bytes.end());
  EXPECT_EQ(bytes.size(), 20u + c);
  EXPECT_EQ(c, 4 + stream.size());  // c counts u and the zlib stream
  // u is the unpacked size: one pixel of 4 bytes.
  EXPECT_EQ(LoadU32(&bytes[20]), 4u);
  EXPECT_EQ(stream, Zlib({0x44, 0x33, 0x22, 0x11}));
  // The stream starts with the same zlib header bytes that level 9 gives in the Zlib helper.
  EXPECT_EQ(stream[0], 0x78);
  EXPECT_EQ(stream[1], 0xDA);
}

// One picture size and whether the raw or deflated form is used.
struct RoundTripCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  bool raw;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class BitmapFieldRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BitmapFieldRoundTrip, GivesBackEveryByte) {
  const RoundTripCase& c = GetParam();
  Bitmap picture = Drawn(c.width, c.height);
  Bytes bytes = WrittenBytes([&](MenuStream& s) {
    WriteBitmapField(s, 12, 1, c.raw, picture, 42);
    // A second block right after the first shows that the first read stops exactly at its own end.
    WriteBitmapField(s, 0, 0, c.raw, Bitmap(2, 1, 0xFF000000), 0);
  });
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  BitmapFieldRecord first;
  BitmapFieldRecord second;
  ASSERT_TRUE(ReadBitmapField(stream, c.raw, first));
  ASSERT_TRUE(ReadBitmapField(stream, c.raw, second));
  EXPECT_FALSE(stream.LoadError());
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_EQ(first.picture, picture);
  EXPECT_EQ(first.object, 12);
  EXPECT_EQ(first.state, 1);
  EXPECT_EQ(first.frame, 42);
  EXPECT_EQ(second.picture, Bitmap(2, 1, 0xFF000000));
}

// The zero-sized cases show that an empty picture, or one with only columns or only rows, still
// round-trips.
INSTANTIATE_TEST_SUITE_P(Frames, BitmapFieldRoundTrip,
                         ::testing::Values(RoundTripCase{"OneRaw", 1, 1, true},
                                           RoundTripCase{"OneDeflated", 1, 1, false},
                                           RoundTripCase{"BackgroundRaw", 444, 288, true},
                                           RoundTripCase{"BackgroundDeflated", 444, 288, false},
                                           RoundTripCase{"EmptyRaw", 0, 0, true},
                                           RoundTripCase{"EmptyDeflated", 0, 0, false},
                                           RoundTripCase{"NoRowsDeflated", 5, 0, false},
                                           RoundTripCase{"NoColumnsRaw", 0, 3, true}),
                         ::testing::PrintToStringParamName());

// A PNG field carries another tag, so the read is refused after two bytes and the record stays
// empty.
TEST(ImageBlock, WrongTagConsumesTwoBytes) {
  PngPicture png{1, 1, Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}};
  Bytes bytes = WrittenBytes([&](MenuStream& s) { WritePngField(s, png); });
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  BitmapFieldRecord record;
  EXPECT_FALSE(ReadBitmapField(stream, false, record));
  EXPECT_TRUE(stream.LoadError());
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_TRUE(record.picture.Empty());
}

TEST(ImageBlock, WriterNamesTheBlockOnTheDebugOutput) {
  ::setenv("CORVALE_DEBUG", "1", 1);
  for (bool raw : {true, false}) {
    ::testing::internal::CaptureStderr();
    WrittenBytes([&](MenuStream& s) { WriteBitmapField(s, 1, 0, raw, Bitmap(1, 1), 0); });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              raw ? "**** BitmapBinaryWrite Called, Reading Width and Height ****\n"
                  : "**** Bitmap--ZIP--BinaryWrite Called, Reading Width and Height ****\n");
  }
  ::unsetenv("CORVALE_DEBUG");
}

// One valid or damaged block, the form to read it as, and whether the read should succeed.
struct ReadCase {
  const char* name;
  bool raw;
  Bytes bytes;
  bool ok;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Builds a deflated block around the given stream. extraC makes c claim that many bytes beyond the
// stream, whether or not bytes follow to back the claim.
Bytes Deflated(std::int64_t width, std::int64_t height, std::int64_t u, const Bytes& zlib,
               std::int64_t extraC = 0) {
  return Concat({Head(width, height), Le32(4 + static_cast<std::int64_t>(zlib.size()) + extraC),
                 Le32(u), zlib});
}

std::vector<ReadCase> ReadCases() {
  // A 2×2 picture gives 16 bytes, the u that the valid cases state.
  const Bytes pixels16 = PixelBytes(Drawn(2, 2));
  const Bytes good = Zlib(pixels16);
  Bytes damaged = good;
  damaged[damaged.size() / 2] ^= 0x5A;
  Bytes badChecksum = good;
  // The last byte belongs to the stream's Adler-32 trailer.
  badChecksum.back() ^= 1;
  const Bytes truncated(good.begin(), good.end() - 5);
  // The 5×1 and 3×1 pictures unpack to 20 and 12 bytes instead of the 16 that u states.
  const Bytes more = Zlib(PixelBytes(Drawn(5, 1)));
  const Bytes less = Zlib(PixelBytes(Drawn(3, 1)));
  const Bytes garbage(12, 0xAB);
  // For scale: 100000 squared is 10^10 pixels, and 50000 squared times 4 is 10^10 bytes. INT32_MAX
  // squared is about 2^62, so times 4 it overflows 64 bits. A 10×10 raw picture needs 400 bytes
  // where only 64 follow. A u of 4 MiB cannot come from 12 bytes of deflate data.
  return {
      {"ValidDeflated", false, Deflated(2, 2, 16, good), true},
      {"ValidRaw", true, Concat({Head(2, 2), pixels16}), true},
      {"MarkerIgnored", true, Concat({Head(2, 2, 9), pixels16}), true},
      {"TrailingBytesInBlock", false, Concat({Deflated(2, 2, 16, good, 3), {1, 2, 3}}), true},
      {"HugeFrameRaw", true, Concat({Head(100000, 100000), Bytes(64)}), false},
      {"HugeFrameDeflated", false, Deflated(50000, 50000, 16, good), false},
      {"SidesOverflowTogether", true, Concat({Head(INT32_MAX, INT32_MAX), Bytes(64)}), false},
      {"NegativeWidth", true, Concat({Head(-1, 4), Bytes(64)}), false},
      {"NegativeHeight", false, Deflated(4, -2, 16, good), false},
      {"RawBeyondFile", true, Concat({Head(10, 10), Bytes(8)}), false},
      {"CBeyondFile", false, Deflated(2, 2, 16, good, 1), false},
      {"CTooSmall", false, Concat({Head(2, 2), Le32(3), Le32(16), good}), false},
      {"CNegative", false, Concat({Head(2, 2), Le32(-1), Le32(16), good}), false},
      {"UMismatch", false, Deflated(2, 2, 20, good), false},
      {"UBeyondDeflateRatio", false, Deflated(1024, 1024, 4 * 1024 * 1024, garbage), false},
      {"TruncatedStream", false, Deflated(2, 2, 16, truncated), false},
      {"DamagedStream", false, Deflated(2, 2, 16, damaged), false},
      {"BadChecksum", false, Deflated(2, 2, 16, badChecksum), false},
      {"NotZlib", false, Deflated(2, 2, 16, garbage), false},
      {"StreamGivesMore", false, Deflated(2, 2, 16, more), false},
      {"StreamGivesLess", false, Deflated(2, 2, 16, less), false},
      {"HeadCut", true, Bytes{5, 1, 0, 0, 0}, false},
      {"CMissing", false, Concat({Head(2, 2), Bytes{4, 0}}), false},
      {"Empty", false, Bytes{}, false},
  };
}

class BitmapFieldRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BitmapFieldRead, ChecksSizesBeforeTrustingThem) {
  const ReadCase& c = GetParam();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(c.bytes);
  BitmapFieldRecord record;
  EXPECT_EQ(ReadBitmapField(stream, c.raw, record), c.ok);
  EXPECT_EQ(stream.LoadError(), !c.ok);
  // Even a refused read must not move past the end.
  EXPECT_LE(stream.Position(), stream.Size());
  if (c.ok) {
    EXPECT_EQ(record.picture, Drawn(2, 2));
    EXPECT_EQ(stream.Remaining(), 0);
  } else {
    // A refused read leaves no picture and no pixel storage behind.
    EXPECT_TRUE(record.picture.Empty());
    EXPECT_TRUE(record.picture.pixels.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BitmapFieldRead, ::testing::ValuesIn(ReadCases()),
                         ::testing::PrintToStringParamName());

TEST(ImageBlock, DamagedBlockLeavesTheStreamAfterIt) {
  const Bytes good = Zlib(PixelBytes(Drawn(2, 2)));
  Bytes damaged = good;
  damaged.back() ^= 1;
  const Bytes next{2, 2, 0, 0, 0, 7, 0, 0, 0};
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(Concat({Deflated(2, 2, 16, damaged), next}));
  BitmapFieldRecord record;
  EXPECT_FALSE(ReadBitmapField(stream, false, record));
  // Inflating fails, yet the stream is left just after the block as c declares, so the next field
  // still reads.
  EXPECT_EQ(stream.Remaining(), static_cast<std::int64_t>(next.size()));
  EXPECT_EQ(stream.ReadInt(), 7);
}

TEST(ImageBlock, DeflateBlockRoundTrip) {
  const Bytes pixels = PixelBytes(Drawn(31, 17));
  const Bytes block = DeflateBlock(pixels);
  ASSERT_GT(block.size(), 6u);
  // DeflateBlock puts the unpacked length in a 4-byte word ahead of the zlib stream.
  EXPECT_EQ(LoadU32(block.data()), pixels.size());
  EXPECT_EQ(block[4], 0x78);
  EXPECT_EQ(block[5], 0xDA);
  Bytes out;
  ASSERT_TRUE(InflateBlock(block, out));
  EXPECT_EQ(out, pixels);

  // An empty input round-trips to an empty output.
  EXPECT_TRUE(InflateBlock(DeflateBlock({}), out));
  EXPECT_TRUE(out.empty());
}

TEST(ImageBlock, InflateBlockRefusesWrongLengths) {
  // 8×8 pixels are 256 bytes, so 255 and 257 sit just either side of the true length.
  const Bytes pixels = PixelBytes(Drawn(8, 8));
  Bytes block = DeflateBlock(pixels);
  Bytes out;
  for (std::int64_t named :
       {std::int64_t{0}, std::int64_t{255}, std::int64_t{257}, std::int64_t{UINT32_MAX}}) {
    SCOPED_TRACE(named);
    StoreU32(block.data(), static_cast<std::uint32_t>(named));
    EXPECT_FALSE(InflateBlock(block, out));
    EXPECT_TRUE(out.empty());
  }
  // Two bytes cannot even hold the 4-byte length word.
  EXPECT_FALSE(InflateBlock(Bytes{1, 0}, out));
}

TEST(ImageBlock, InflateExactNeedsTheWholeStream) {
  const Bytes pixels = PixelBytes(Drawn(4, 4));
  const Bytes zlib = Zlib(pixels);
  Bytes out(pixels.size());
  EXPECT_TRUE(InflateExact(zlib, out));
  EXPECT_EQ(out, pixels);
  for (std::size_t cut = 0; cut < zlib.size(); ++cut) {
    // Every proper prefix of the stream must fail, down to no bytes at all.
    EXPECT_FALSE(InflateExact({zlib.data(), cut}, out)) << cut;
  }
  // The output must match the unpacked size exactly; one byte more or less is refused.
  Bytes shorter(pixels.size() - 1);
  Bytes longer(pixels.size() + 1);
  EXPECT_FALSE(InflateExact(zlib, shorter));
  EXPECT_FALSE(InflateExact(zlib, longer));
}

TEST(ImageBlock, InflateExactChecksTheStreamAndIgnoresWhatFollows) {
  const Bytes pixels = PixelBytes(Drawn(64, 48));
  const Bytes zlib = Zlib(pixels);
  Bytes out(pixels.size());

  Bytes followed = zlib;
  followed.insert(followed.end(), {0x05, 0x01, 0x02, 0x03});
  // Bytes after the end of the stream are not looked at.
  EXPECT_TRUE(InflateExact(followed, out));
  EXPECT_EQ(out, pixels);

  Bytes wrongSum = zlib;
  wrongSum.back() ^= 0x01;
  EXPECT_FALSE(InflateExact(wrongSum, out));
  Bytes wrongHead = zlib;
  wrongHead[1] ^= 0x01;  // the header check no longer holds
  EXPECT_FALSE(InflateExact(wrongHead, out));
  Bytes damagedBody = zlib;
  damagedBody[zlib.size() / 2] ^= 0xFF;
  EXPECT_FALSE(InflateExact(damagedBody, out));
}

TEST(ImageBlock, InflateExactOnSeveralThreadsAtOnce) {
  // The player inflates the background on one thread while the window inflates the rest.
  std::vector<Bytes> pictures, streams;
  for (int n = 0; n < 4; ++n) {
    pictures.push_back(PixelBytes(Drawn(40 + n * 17, 30 + n * 5)));
    streams.push_back(Zlib(pictures.back()));
  }
  // Each thread counts only in its own slot, so the counts need no lock.
  std::vector<int> good(pictures.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    // n is captured by value because the loop variable keeps changing.
    threads.emplace_back([&, n] {
      for (int round = 0; round < 50; ++round) {
        Bytes out(pictures[n].size());
        if (InflateExact(streams[n], out) && out == pictures[n]) ++good[n];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good, std::vector<int>(pictures.size(), 50));
}

TEST(ImageBlock, InitBmpArraySizesAGreyPicture) {
  TBmpArray grid;
  grid.width = 3;
  grid.height = 2;
  grid.png.data = {1, 2, 3};
  // Sizes the bitmap to 3 by 2 filled with grey, sizes both grids to 6 entries, and drops the PNG
  // data.
  InitBmpArray(grid);
  EXPECT_EQ(grid.bitmap, Bitmap(3, 2, PixelValue(128, 128, 128)));
  EXPECT_EQ(grid.colourGrid.size(), 6u);
  EXPECT_EQ(grid.alphaGrid.size(), 6u);
  EXPECT_TRUE(grid.png.Empty());

  // Zero width gives an empty bitmap and empty grids.
  grid.width = 0;
  InitBmpArray(grid);
  EXPECT_TRUE(grid.bitmap.Empty());
  EXPECT_TRUE(grid.colourGrid.empty());
}

TEST(ImageBlock, GridAndBitmapConvertBothWays) {
  TBmpArray grid;
  grid.bitmap = Drawn(5, 3);
  // Takes width and height from the bitmap and copies its pixels into the colour grid.
  GridFromBitmap(grid);
  EXPECT_EQ(grid.width, 5);
  EXPECT_EQ(grid.height, 3);
  EXPECT_EQ(grid.Colour(4, 2), Drawn(5, 3).At(4, 2));
  grid.Colour(1, 2) = 0xDEADBEEF;
  // Writes the grid back into the bitmap, carrying the one changed pixel.
  BitmapFromGrid(grid);
  Bitmap expected = Drawn(5, 3);
  expected.At(1, 2) = 0xDEADBEEF;
  EXPECT_EQ(grid.bitmap, expected);
}

TEST(ImageBlock, GridToPngTakesAlphaFromTheAlphaGrid) {
  TBmpArray grid;
  grid.bitmap = Bitmap(2, 1);
  GridFromBitmap(grid);
  grid.Colour(0, 0) = PixelValue(10, 20, 30, 99);  // the fourth byte is not the opacity
  grid.Colour(1, 0) = PixelValue(255, 0, 128);
  grid.Alpha(0, 0) = 255;
  grid.Alpha(1, 0) = 40;
  ASSERT_TRUE(GridToPng(grid));
  EXPECT_EQ(grid.png.width, 2);
  EXPECT_EQ(grid.png.height, 1);
  auto image = DecodePng(grid.png.data);
  ASSERT_TRUE(image.has_value());
  // The first three PixelValue values land as red, green and blue, and the alpha grid replaces the
  // fourth byte: 99 becomes 255, and the second pixel takes 40.
  EXPECT_EQ(image->rgba, (Bytes{10, 20, 30, 255, 255, 0, 128, 40}));
}

}  // namespace
}  // namespace corvale::core
