/*
 * Tests the PNG field of menu files. The field is tag byte 6 and seven reserved bytes, then width,
 * height and data size as 32-bit little-endian values, then the PNG bytes. The round trip writes a
 * real file and reads it back from memory. The read cases check that no size is trusted, which
 * error is flagged and where the stream is left.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/foundation/imageblock.h"
#include "core/foundation/pngcodec.h"
#include "core/foundation/stream_helpers.h"

namespace corvale::core {
namespace {

using namespace corvale::testing;
using Bytes = std::vector<std::uint8_t>;

// A 3 x 2 picture with varied colours and alpha, run through MakePngPicture so its data is a real
// PNG.
PngPicture SmallPicture() {
  RgbaImage image;
  image.width = 3;
  image.height = 2;
  for (int i = 0; i < 6; ++i) {
    image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(i * 40), 7, 200,
                                         static_cast<std::uint8_t>(255 - i * 30)});
  }
  return MakePngPicture(image);
}

TEST(PngField, LayoutAndRoundTrip) {
  const PngPicture picture = SmallPicture();
  ASSERT_FALSE(picture.Empty());
  Bytes bytes = WrittenBytes([&](MenuStream& s) {
    WritePngField(s, picture);
    // An empty picture still writes the full head, with zero width, height and size and no data.
    WritePngField(s, PngPicture{});
  });
  const auto size = static_cast<std::int64_t>(picture.data.size());
  EXPECT_EQ(bytes, Concat({{6, 0, 0, 0},
                           Le32(0),
                           Le32(3),
                           Le32(2),
                           Le32(size),
                           picture.data,
                           {6, 0, 0, 0},
                           Le32(0),
                           Le32(0),
                           Le32(0),
                           Le32(0)}));

  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(bytes);
  EXPECT_EQ(ReadPngField(stream), picture);
  EXPECT_TRUE(ReadPngField(stream).Empty());
  EXPECT_FALSE(stream.LoadError());
  EXPECT_EQ(stream.Remaining(), 0);
}

struct PngReadCase {
  const char* name;
  Bytes bytes;
  bool error;
  std::int64_t position;  // where the stream stands afterwards; -1 = its end
  PngPicture expected;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const PngReadCase& c, std::ostream* os) { *os << c.name; }

// Builds a field from given values, so sizes and data can disagree; reserved defaults to seven
// zero bytes.
Bytes Field(std::int64_t width, std::int64_t height, std::int64_t size, const Bytes& data,
            Bytes reserved = {0, 0, 0, 0, 0, 0, 0}) {
  return Concat({{6}, reserved, Le32(width), Le32(height), Le32(size), data});
}

std::vector<PngReadCase> PngReadCases() {
  const PngPicture picture = SmallPicture();
  const auto size = static_cast<std::int64_t>(picture.data.size());
  // Changing the signature's second byte keeps the size right but makes the data no PNG.
  Bytes notPng = picture.data;
  notPng[1] = 'J';
  // ReservedBytesIgnored reads the same picture despite nonzero reserved bytes, and
  // EmptyKeepsItsSize keeps 40 x 30 with no data. WrongTag stops after the two leading bytes.
  // Every other failure leaves the stream at its end, even NegativeSize with 30 bytes after the
  // head.
  return {
      {"ReservedBytesIgnored", Field(3, 2, size, picture.data, {9, 9, 9, 1, 2, 3, 4}), false, -1,
       picture},
      {"EmptyKeepsItsSize", Field(40, 30, 0, {}), false, -1, PngPicture{40, 30, {}}},
      {"WrongTag", Concat({{5, 1}, Bytes(30)}), true, 2, {}},
      {"NegativeSize", Concat({Field(3, 2, -5, {}), Bytes(30)}), true, -1, {}},
      {"SizeBeyondFile", Field(3, 2, size + 1, picture.data), true, -1, {}},
      {"NotAPng", Field(3, 2, size, notPng), true, -1, {}},
      {"ShorterThanSignature", Field(3, 2, 4, {0x89, 'P', 'N', 'G'}), true, -1, {}},
      {"HeadCut", Bytes{6, 0, 0, 0, 0, 0}, true, -1, {}},
  };
}

class PngFieldRead : public ::testing::TestWithParam<PngReadCase> {};

TEST_P(PngFieldRead, TrustsNoSize) {
  const PngReadCase& c = GetParam();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(c.bytes);
  EXPECT_EQ(ReadPngField(stream), c.expected);
  EXPECT_EQ(stream.LoadError(), c.error);
  EXPECT_EQ(stream.Position(), c.position < 0 ? stream.Size() : c.position);
}

INSTANTIATE_TEST_SUITE_P(Fields, PngFieldRead, ::testing::ValuesIn(PngReadCases()),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace corvale::core
