#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/foundation/bitmap.h"
#include "core/foundation/fieldio.h"

// The pixel-grid record every stored picture passes through, and the two picture fields.
namespace corvale::core {

// Largest frame a reader accepts, in bytes of pixels; far above any menu picture.
inline constexpr std::int64_t kMaxFrameBytes = std::int64_t{1} << 28;
// Deflate never shrinks data by more than about 1032 to 1; an inflated size beyond this many
// times the compressed size cannot be real.
inline constexpr std::int64_t kMaxDeflateRatio = 1040;

struct TBmpArray {
  std::vector<std::uint32_t> colourGrid;  // [y * width + x]
  std::vector<std::uint8_t> alphaGrid;    // [y * width + x]
  std::int32_t width = 0;
  std::int32_t height = 0;
  Bitmap bitmap;
  PngPicture png;

  std::uint32_t& Colour(std::int32_t x, std::int32_t y) { return colourGrid[Index(x, y)]; }
  std::uint8_t& Alpha(std::int32_t x, std::int32_t y) { return alphaGrid[Index(x, y)]; }

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
  }
};

// Fresh bitmap and PNG; grids emptied, then sized to width x height when width is positive.
// The new bitmap is grey (128, 128, 128), as its brush would paint it.
void InitBmpArray(TBmpArray& grid);
// Width, height and colour grid from the record's bitmap.
void GridFromBitmap(TBmpArray& grid);
// The record's bitmap from width, height and colour grid.
void BitmapFromGrid(TBmpArray& grid);
// The record's PNG (8-bit RGBA) from the colour grid and, per pixel, the alpha grid.
bool GridToPng(TBmpArray& grid);

// Four bytes of input length, then a zlib stream of the input at the best level.
std::vector<std::uint8_t> DeflateBlock(std::span<const std::uint8_t> input);
// Inflates a block made by DeflateBlock into exactly the length it names. Fails on a stream
// that is damaged, ends early or would give more.
bool InflateBlock(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& output);
// Inflates the zlib stream into exactly out.size() bytes.
bool InflateExact(std::span<const std::uint8_t> zlibStream, std::span<std::uint8_t> out);

// Whether the zlib stream inflates into exactly `bytes` bytes, without keeping them and without
// holding a large frame.
bool CheckInflateExact(std::span<const std::uint8_t> zlibStream, std::int64_t bytes);
// A frame kept deflated, written back as a deflated tag-5 field with the stored stream.
void WritePackedBitmapField(MenuStream& stream, int object, int state, int frame,
                            std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> zlibStream);

// One frame of an object as a tag-5 field: raw pixels or a deflated block.
void WriteBitmapField(MenuStream& stream, int object, int state, bool raw, const Bitmap& picture,
                      int frame);

struct BitmapFieldRecord {
  Bitmap picture;
  int object = 0;
  int state = 0;
  int frame = 0;
};
// Reads a tag-5 field. A wrong tag sets the load error flag, consumes two bytes and gives
// false; so does a block whose sizes the file cannot hold or whose pixels do not inflate.
bool ReadBitmapField(MenuStream& stream, bool raw, BitmapFieldRecord& record);

// A deflated tag-5 field as stored: where its frame goes, its size and its deflated pixels.
struct PackedBitmapField {
  int object = 0;
  int state = 0;
  int frame = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> zlibStream;  // width x height pixels, deflated
};
// Reads a deflated tag-5 field with ReadBitmapField's checks and failures, but keeps the block
// instead of inflating it.
bool ReadPackedBitmapField(MenuStream& stream, PackedBitmapField& record);

// Reads the head of a tag-5 field (raw or deflated block) with ReadBitmapField's checks and
// failures, and steps over its pixels without reading them: record gets where the frame goes and
// its size, no stream.
// With check, a deflated block is inflated through a small window and must give exactly the
// frame's bytes (a damaged block sets the flag, as ReadBitmapField does); memory stays small
// whatever the frame's size.
bool SkipBitmapField(MenuStream& stream, bool raw, PackedBitmapField& record, bool check = false);

// A PNG picture as a tag-6 field.
void WritePngField(MenuStream& stream, const PngPicture& picture);
// Reads a tag-6 field; a wrong tag sets the flag, consumes two bytes and gives no picture.
PngPicture ReadPngField(MenuStream& stream);

}  // namespace corvale::core
