/*
 * Tests the PNG codec. MakePng builds PNG files chunk by chunk with zlib, so the decode cases can
 * cover each colour type, bit depth, transparency form and interlacing, and check that DecodePng
 * yields eight-bit straight RGBA. Other tests send EncodePng output back through DecodePng and
 * MakePngPicture, and check that encoding refuses sizes that don't add up. The rest feed in
 * damaged, cut or oversized files that decoding must refuse or survive.
 */
#include "core/foundation/pngcodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <ostream>
#include <string>
#include <vector>

namespace corvale::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v most significant byte first, the order PNG uses for lengths, CRCs and the header's
// width and height.
void AppendBe32(Bytes& out, std::uint32_t v) {
  out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// Lays out one chunk: the length of the data alone, the four-letter type, the data, then a CRC-32
// over type and data together, so changing either fails the check.
void AppendChunk(Bytes& out, const char* type, const Bytes& data) {
  AppendBe32(out, static_cast<std::uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  AppendBe32(out,
             static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

struct PngSpec {
  std::uint32_t width;
  std::uint32_t height;
  std::uint8_t depth;
  std::uint8_t colourType;
  // Rows hold packed samples, so at depth 1 or 4 one byte carries several pixels; an empty palette
  // or transparency leaves out its PLTE or tRNS chunk.
  std::vector<Bytes> rows;  // scan lines without their filter byte
  Bytes palette;
  Bytes transparency;
  std::uint8_t interlace = 0;
};

// A PNG file put together chunk by chunk, so tests can make any kind libpng reads.
Bytes MakePng(const PngSpec& spec) {
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  AppendBe32(header, spec.width);
  AppendBe32(header, spec.height);
  // Compression and filter method are 0, the only ones PNG defines; interlace takes the last byte.
  header.insert(header.end(), {spec.depth, spec.colourType, 0, 0, spec.interlace});
  AppendChunk(out, "IHDR", header);
  if (!spec.palette.empty()) AppendChunk(out, "PLTE", spec.palette);
  if (!spec.transparency.empty()) AppendChunk(out, "tRNS", spec.transparency);
  Bytes raw;
  for (const Bytes& row : spec.rows) {
    // Filter type 0 (None) before each row, so the compressed data is the samples as given.
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // compressBound sizes the buffer for any input; compress2 sets size to the bytes written, which
  // the resize keeps.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  AppendChunk(out, "IDAT", packed);
  AppendChunk(out, "IEND", {});
  return out;
}

struct DecodeCase {
  const char* name;
  PngSpec spec;
  Bytes rgba;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class PngDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecode, GivesEightBitRgba) {
  const DecodeCase& c = GetParam();
  auto image = DecodePng(MakePng(c.spec));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, static_cast<std::int32_t>(c.spec.width));
  EXPECT_EQ(image->height, static_cast<std::int32_t>(c.spec.height));
  EXPECT_EQ(image->rgba, c.rgba);
}

// Worked values: GreyOneBit's 0xA0 is 1010 0000, so pixels 1, 0, 1 scale to 255, 0, 255.
// GreyKeyedTransparent's tRNS is the 16-bit grey key 0x0010, so the 0x10 pixel gets alpha 0. Rgb16
// keeps each sample's high byte. PaletteWithTransparency's byte 0x01 holds indices 0 and 1, and
// its one-entry tRNS leaves index 1 opaque.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PngDecode,
    ::testing::Values(
        DecodeCase{
            "Grey", {2, 1, 8, 0, {{0x10, 0xF0}}, {}, {}}, {16, 16, 16, 255, 240, 240, 240, 255}},
        DecodeCase{"GreyOneBit",
                   {3, 1, 1, 0, {{0xA0}}, {}, {}},
                   {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        DecodeCase{"GreyKeyedTransparent",
                   {2, 1, 8, 0, {{0x10, 0x20}}, {}, {0, 0x10}},
                   {16, 16, 16, 0, 32, 32, 32, 255}},
        DecodeCase{"GreyAlpha", {1, 1, 8, 4, {{0x50, 0x80}}, {}, {}}, {80, 80, 80, 128}},
        DecodeCase{
            "Rgb", {1, 2, 8, 2, {{1, 2, 3}, {4, 5, 6}}, {}, {}}, {1, 2, 3, 255, 4, 5, 6, 255}},
        DecodeCase{"Rgb16",
                   {1, 1, 16, 2, {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}, {}, {}},
                   {0x12, 0x56, 0x9A, 255}},
        DecodeCase{"Rgba", {1, 1, 8, 6, {{9, 8, 7, 6}}, {}, {}}, {9, 8, 7, 6}},
        DecodeCase{"PaletteWithTransparency",
                   {2, 1, 4, 3, {{0x01}}, {255, 0, 0, 0, 0, 255}, {0x40}},
                   {255, 0, 0, 0x40, 0, 0, 255, 255}},
        DecodeCase{"Interlaced", {1, 1, 8, 2, {{7, 8, 9}}, {}, {}, 1}, {7, 8, 9, 255}}),
    ::testing::PrintToStringParamName());

TEST(PngCodec, EncodeDecodeRoundTrip) {
  RgbaImage image;
  image.width = 5;
  image.height = 4;
  for (int i = 0; i < 20; ++i) {
    image.rgba.insert(image.rgba.end(),
                      {static_cast<std::uint8_t>(i * 12), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * i), static_cast<std::uint8_t>(i * 13)});
  }
  const Bytes png = EncodePng(image);
  // 33 bytes are the signature plus the whole IHDR chunk (4 + 4 + 13 + 4), so the reads below stay
  // in range; depth sits at 8 + 8 + 8 = 24.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // colour type RGBA
  auto decoded = DecodePng(png);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 4);
  EXPECT_EQ(decoded->rgba, image.rgba);  // straight alpha, nothing premultiplied

  const PngPicture picture = MakePngPicture(image);
  EXPECT_EQ(picture.width, 5);
  EXPECT_EQ(picture.height, 4);
  // MakePngPicture carries the same bytes EncodePng gives, with the image's size alongside.
  EXPECT_EQ(picture.data, png);
}

TEST(PngCodec, EncodeRefusesImagesThatDoNotAddUp) {
  // Zero width; negative width; 2 x 2 needs 16 bytes but has 15; 40000 x 1 adds up to 160000 bytes
  // yet is still refused.
  const std::vector<RgbaImage> images = {
      {0, 1, {}}, {-1, 1, Bytes(4)}, {2, 2, Bytes(15)}, {40000, 1, Bytes(160000)}};
  for (const RgbaImage& image : images) {
    SCOPED_TRACE(image.width);
    EXPECT_TRUE(EncodePng(image).empty());
    EXPECT_EQ(MakePngPicture(image), PngPicture{});
  }
}

// Flips bit 5 of one byte in a copy, leaving the caller's bytes as they are.
Bytes Damaged(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x20;
  return bytes;
}

TEST(PngCodec, DecodeRefusesDamagedOrAbsurdFiles) {
  const Bytes good = MakePng({2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, {}, {}});
  // HeaderChecksum flips a height byte (bytes 20 to 23), so IHDR's CRC fails. DataChecksum hits
  // size - 14, inside IDAT's CRC, since IEND fills the last 12 bytes. MissingRows gives one row
  // for a height of 2, and PaletteMissing is colour type 3 with no PLTE.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"Empty", {}},
      {"NotPng", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"SignatureOnly", Bytes(good.begin(), good.begin() + 8)},
      {"HeaderChecksum", Damaged(good, 20)},
      {"DataChecksum", Damaged(good, good.size() - 14)},
      {"TooWide", MakePng({40000, 1, 8, 0, {Bytes(40000)}, {}, {}})},
      {"TooManyPixels", MakePng({30000, 30000, 8, 0, {Bytes(30000)}, {}, {}})},
      {"ZeroWidth", MakePng({0, 1, 8, 0, {{}}, {}, {}})},
      {"BadBitDepth", MakePng({1, 1, 3, 0, {{0}}, {}, {}})},
      {"MissingRows", MakePng({2, 2, 8, 2, {{1, 2, 3, 4, 5, 6}}, {}, {}})},
      {"PaletteMissing", MakePng({1, 1, 8, 3, {{0}}, {}, {}})},
      // A small file claiming 8192 x 8192 pixels is refused before its rows are allocated.
      {"SizeBeyondItsData", MakePng({8192, 8192, 8, 6, {Bytes(8192 * 4)}, {}, {}})},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(DecodePng(bytes).has_value()) << name;
  }
}

TEST(PngCodec, DecodeSurvivesEveryCutAndFlippedByte) {
  const Bytes good = MakePng({3, 2, 8, 6, {Bytes(12, 0x55), Bytes(12, 0xAA)}, {}, {}});
  ASSERT_TRUE(DecodePng(good).has_value());
  // A cut file may decode only if all 3 x 2 x 4 = 24 RGBA bytes still come out.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    auto image = DecodePng(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    if (image) {
      EXPECT_EQ(image->rgba.size(), 24u) << cut;
    }
  }
  // A flip may change the header's size, so the byte count is checked against the size reported.
  for (std::size_t at = 0; at < good.size(); ++at) {
    auto image = DecodePng(Damaged(good, at));
    if (image) {
      EXPECT_EQ(image->rgba.size(), std::size_t(image->width) * image->height * 4) << at;
    }
  }
}

}  // namespace
}  // namespace corvale::core
