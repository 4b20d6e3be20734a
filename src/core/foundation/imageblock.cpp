#include "core/foundation/imageblock.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/foundation/bytes.h"
#include "core/foundation/pngcodec.h"
#include "core/foundation/utils.h"

namespace corvale::core {

namespace {

constexpr std::uint8_t kBitmapTag = static_cast<std::uint8_t>(FieldTag::BitmapField);
constexpr std::uint8_t kPngTag = static_cast<std::uint8_t>(FieldTag::PngField);
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::size_t PixelCount(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Appends a zlib stream of input at the best level to out; false when zlib cannot.
bool DeflateAppend(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  uLongf bound = compressBound(static_cast<uLong>(input.size()));
  out.resize(start + bound);
  int status = compress2(out.data() + start, &bound, input.data(), static_cast<uLong>(input.size()),
                         Z_BEST_COMPRESSION);
  if (status != Z_OK) {
    out.resize(start);
    return false;
  }
  out.resize(start + bound);
  return true;
}

// The pixels of a frame as the bytes a block stores, row by row from the top.
std::span<const std::uint8_t> PixelBytes(const Bitmap& picture) {
  return {reinterpret_cast<const std::uint8_t*>(picture.pixels.data()),
          PixelCount(picture.width, picture.height) * 4};
}

// Reading a block the file cannot hold: flag, give up on the rest of the stream.
bool FailAtEnd(MenuStream& stream) {
  stream.SetLoadError();
  stream.Seek(stream.Size());
  return false;
}

}  // namespace

void InitBmpArray(TBmpArray& grid) {
  grid.bitmap = Bitmap();
  grid.png = PngPicture();
  grid.colourGrid.clear();
  grid.alphaGrid.clear();
  if (grid.width > 0) {
    const std::int32_t height = std::max(grid.height, 0);
    grid.bitmap = Bitmap(grid.width, height, PixelValue(128, 128, 128));
    grid.colourGrid.assign(PixelCount(grid.width, height), 0);
    grid.alphaGrid.assign(PixelCount(grid.width, height), 0);
  }
}

void GridFromBitmap(TBmpArray& grid) {
  const Bitmap& bitmap = grid.bitmap;
  const std::size_t count = PixelCount(bitmap.width, bitmap.height);
  grid.width = std::max(bitmap.width, 0);
  grid.height = std::max(bitmap.height, 0);
  grid.colourGrid.assign(
      bitmap.pixels.begin(),
      bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(std::min(count, bitmap.pixels.size())));
  grid.colourGrid.resize(count, 0);
  // The alpha grid keeps what a tool drew into it; it only follows the new size.
  grid.alphaGrid.resize(count, 0);
}

void BitmapFromGrid(TBmpArray& grid) {
  const std::size_t count = PixelCount(grid.width, grid.height);
  Bitmap bitmap;
  bitmap.width = std::max(grid.width, 0);
  bitmap.height = std::max(grid.height, 0);
  bitmap.pixels.assign(grid.colourGrid.begin(),
                       grid.colourGrid.begin() +
                           static_cast<std::ptrdiff_t>(std::min(count, grid.colourGrid.size())));
  bitmap.pixels.resize(count, 0);
  grid.bitmap = std::move(bitmap);
}

bool GridToPng(TBmpArray& grid) {
  const std::size_t count = PixelCount(grid.width, grid.height);
  if (count == 0 || grid.colourGrid.size() < count || grid.alphaGrid.size() < count) {
    grid.png = PngPicture();
    return false;
  }
  RgbaImage image;
  image.width = grid.width;
  image.height = grid.height;
  image.rgba.resize(count * 4);
  std::uint8_t* out = image.rgba.data();
  for (std::size_t i = 0; i < count; ++i, out += 4) {
    const std::uint32_t value = grid.colourGrid[i];
    out[0] = static_cast<std::uint8_t>(value >> 16);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value);
    out[3] = grid.alphaGrid[i];
  }
  grid.png = MakePngPicture(image);
  return !grid.png.Empty();
}

std::vector<std::uint8_t> DeflateBlock(std::span<const std::uint8_t> input) {
  if (input.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return {};
  std::vector<std::uint8_t> block(4);
  StoreU32(block.data(), static_cast<std::uint32_t>(input.size()));
  if (!DeflateAppend(input, block)) return {};
  return block;
}

bool InflateExact(std::span<const std::uint8_t> zlibStream, std::span<std::uint8_t> out) {
  // Whole-buffer inflation is about two and a half times zlib's streaming speed, and a
  // frame's size is always known beforehand. Each thread keeps its own decompressor.
  struct Decompressor {
    libdeflate_decompressor* state = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(state); }
  };
  thread_local Decompressor decompressor;
  if (decompressor.state == nullptr) return false;
  // Without an actual-size argument the stream must give exactly out.size() bytes; it may be
  // followed by other bytes, as zlib allows.
  return libdeflate_zlib_decompress(decompressor.state, zlibStream.data(), zlibStream.size(),
                                    out.data(), out.size(), nullptr) == LIBDEFLATE_SUCCESS;
}

bool CheckInflateExact(std::span<const std::uint8_t> zlibStream, std::int64_t bytes) {
  if (bytes < 0) return false;
  // Small frames inflate whole into one reused buffer (fast); large ones go through a window,
  // so that checking never holds a large frame.
  constexpr std::int64_t kWholeLimit = std::int64_t{4} << 20;
  if (bytes <= kWholeLimit) {
    thread_local std::vector<std::uint8_t> buffer;
    buffer.resize(static_cast<std::size_t>(bytes));
    return InflateExact(zlibStream, buffer);
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<std::uint8_t> out(std::size_t{1} << 18);
  z.next_in = const_cast<Bytef*>(zlibStream.data());
  z.avail_in = static_cast<uInt>(std::min<std::size_t>(zlibStream.size(), UINT32_MAX));
  std::int64_t produced = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    produced += static_cast<std::int64_t>(out.size() - z.avail_out);
    if (produced > bytes || (status == Z_BUF_ERROR && z.avail_in == 0)) break;
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && produced == bytes;
}

bool InflateBlock(std::span<const std::uint8_t> block, std::vector<std::uint8_t>& output) {
  output.clear();
  if (block.size() < 4) return false;
  const std::uint64_t length = LoadU32(block.data());
  const std::uint64_t packed = block.size() - 4;
  if (length > static_cast<std::uint64_t>(kMaxFrameBytes) ||
      length > packed * kMaxDeflateRatio + 1024) {
    return false;
  }
  output.resize(length);
  if (!InflateExact(block.subspan(4), output)) {
    output.clear();
    return false;
  }
  return true;
}

void WriteBitmapField(MenuStream& stream, int object, int state, bool raw, const Bitmap& picture,
                      int frame) {
  // A picture whose pixels do not fill its size is written as an empty frame.
  const bool consistent = picture.pixels.size() == PixelCount(picture.width, picture.height) &&
                          picture.width >= 0 && picture.height >= 0;
  const std::int32_t width = consistent ? picture.width : 0;
  const std::int32_t height = consistent ? picture.height : 0;
  const std::span<const std::uint8_t> pixels =
      consistent ? PixelBytes(picture) : std::span<const std::uint8_t>();

  std::array<std::uint8_t, 8> head = {kBitmapTag, 1, static_cast<std::uint8_t>(object),
                                      static_cast<std::uint8_t>(state)};
  StoreI32(head.data() + 4, frame);
  stream.WriteBytes(head.data(), head.size());
  DebugPrint(raw ? "BitmapBinaryWrite Called, Reading Width and Height"
                 : "Bitmap--ZIP--BinaryWrite Called, Reading Width and Height");
  stream.WriteI32(width);
  stream.WriteI32(height);
  if (raw) {
    stream.WriteBytes(pixels.data(), pixels.size());
    return;
  }
  const std::vector<std::uint8_t> block = DeflateBlock(pixels);
  // Only a frame beyond 2 GiB or a zlib out of memory gets here; such a file must not be kept.
  if (block.empty()) stream.AbandonWrite();
  stream.WriteI32(static_cast<std::int32_t>(block.size()));
  stream.WriteBytes(block.data(), block.size());
}

void WritePackedBitmapField(MenuStream& stream, int object, int state, int frame,
                            std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> zlibStream) {
  std::array<std::uint8_t, 8> head = {kBitmapTag, 1, static_cast<std::uint8_t>(object),
                                      static_cast<std::uint8_t>(state)};
  StoreI32(head.data() + 4, frame);
  stream.WriteBytes(head.data(), head.size());
  DebugPrint("Bitmap--ZIP--BinaryWrite Called, Reading Width and Height");
  stream.WriteI32(width);
  stream.WriteI32(height);
  // The block: the pixels' length, then the stream as the file had it.
  stream.WriteI32(static_cast<std::int32_t>(zlibStream.size() + 4));
  std::array<std::uint8_t, 4> length{};
  StoreI32(length.data(), static_cast<std::int32_t>(std::int64_t{width} * height * 4));
  stream.WriteBytes(length.data(), length.size());
  stream.WriteBytes(zlibStream.data(), zlibStream.size());
}

namespace {

// Tag, marker, object, state, frame, width and height of a tag-5 field; the pixel byte count.
bool ReadBitmapHead(MenuStream& stream, PackedBitmapField& record, std::int64_t& bytes) {
  if (stream.ReadU8() != kBitmapTag) {
    stream.SetLoadError();
    stream.ReadU8();
    return false;
  }
  std::array<std::uint8_t, 15> head{};
  if (!stream.ReadBytes(head.data(), head.size())) return false;
  record.object = head[1];
  record.state = head[2];
  record.frame = LoadI32(head.data() + 3);
  record.width = LoadI32(head.data() + 7);
  record.height = LoadI32(head.data() + 11);
  if (record.width < 0 || record.height < 0) return FailAtEnd(stream);
  const std::int64_t count = std::int64_t{record.width} * record.height;  // at most 2^62
  if (count > kMaxFrameBytes / 4) return FailAtEnd(stream);
  bytes = count * 4;
  return true;
}

// Inflates the next `packed` bytes of the stream piece by piece, keeping nothing: true when they
// hold a zlib stream of exactly `bytes` bytes (other bytes may follow it, as zlib allows).
bool CheckDeflatedBytes(MenuStream& stream, std::int64_t packed, std::int64_t bytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<std::uint8_t> in(std::size_t{1} << 16);
  std::vector<std::uint8_t> out(std::size_t{1} << 18);
  std::int64_t left = packed;
  std::int64_t produced = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (z.avail_in == 0) {
      if (left == 0) break;  // the stream ends before its end marker
      const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(left, in.size()));
      if (!stream.ReadBytes(in.data(), piece)) break;
      left -= static_cast<std::int64_t>(piece);
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(piece);
    }
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    produced += static_cast<std::int64_t>(out.size() - z.avail_out);
    if ((status != Z_OK && status != Z_STREAM_END) || produced > bytes) break;
  }
  inflateEnd(&z);
  if (left > 0) stream.Seek(stream.Position() + left);
  return status == Z_STREAM_END && produced == bytes;
}

enum class BlockUse { Keep, Skip, Check };

// The deflated block after the head: its sizes checked against the file and the frame. Keep
// puts the zlib stream into the record; Skip steps over it; Check inflates it piece by piece.
bool ReadPackedBlock(MenuStream& stream, std::int64_t bytes, PackedBitmapField& record,
                     BlockUse use = BlockUse::Keep) {
  std::uint8_t word[4];
  if (!stream.ReadBytes(word, 4)) return false;
  const std::int64_t packed = LoadI32(word);
  if (packed < 4 || packed > stream.Remaining()) return FailAtEnd(stream);
  const std::int64_t blockEnd = stream.Position() + packed;
  stream.ReadBytes(word, 4);
  const std::int64_t length = LoadU32(word);
  if (length != bytes || length > (packed - 4) * kMaxDeflateRatio + 1024) {
    stream.SetLoadError();
    stream.Seek(blockEnd);
    return false;
  }
  if (use == BlockUse::Skip) return stream.Seek(blockEnd);
  if (use == BlockUse::Check) {
    if (CheckDeflatedBytes(stream, packed - 4, bytes)) return true;
    stream.SetLoadError();
    stream.Seek(blockEnd);
    return false;
  }
  record.zlibStream.resize(static_cast<std::size_t>(packed - 4));
  stream.ReadBytes(record.zlibStream.data(), record.zlibStream.size());
  return true;
}

}  // namespace

bool ReadPackedBitmapField(MenuStream& stream, PackedBitmapField& record) {
  record = PackedBitmapField();
  std::int64_t bytes = 0;
  return ReadBitmapHead(stream, record, bytes) && ReadPackedBlock(stream, bytes, record);
}

bool SkipBitmapField(MenuStream& stream, bool raw, PackedBitmapField& record, bool check) {
  record = PackedBitmapField();
  std::int64_t bytes = 0;
  if (!ReadBitmapHead(stream, record, bytes)) return false;
  if (!raw) return ReadPackedBlock(stream, bytes, record, check ? BlockUse::Check : BlockUse::Skip);
  if (bytes > stream.Remaining()) return FailAtEnd(stream);
  return stream.Seek(stream.Position() + bytes);
}

bool ReadBitmapField(MenuStream& stream, bool raw, BitmapFieldRecord& record) {
  record = BitmapFieldRecord();
  PackedBitmapField packed;
  std::int64_t bytes = 0;
  const bool headRead = ReadBitmapHead(stream, packed, bytes);
  record.object = packed.object;
  record.state = packed.state;
  record.frame = packed.frame;
  if (!headRead) return false;
  const auto count = static_cast<std::size_t>(bytes / 4);

  Bitmap& picture = record.picture;
  if (raw) {
    if (bytes > stream.Remaining()) return FailAtEnd(stream);
    picture.pixels.resize(count);
    if (!stream.ReadBytes(picture.pixels.data(), static_cast<std::size_t>(bytes))) {
      picture = Bitmap();
      return false;
    }
  } else {
    if (!ReadPackedBlock(stream, bytes, packed)) return false;
    picture.pixels.resize(count);
    if (!InflateExact(packed.zlibStream, {reinterpret_cast<std::uint8_t*>(picture.pixels.data()),
                                          static_cast<std::size_t>(bytes)})) {
      picture = Bitmap();
      stream.SetLoadError();
      return false;
    }
  }
  picture.width = packed.width;
  picture.height = packed.height;
  return true;
}

void WritePngField(MenuStream& stream, const PngPicture& picture) {
  std::array<std::uint8_t, 20> head{};
  head[0] = kPngTag;  // then three reserved bytes and a reserved number, all zero
  StoreI32(head.data() + 8, picture.width);
  StoreI32(head.data() + 12, picture.height);
  StoreI32(head.data() + 16, static_cast<std::int32_t>(picture.data.size()));
  stream.WriteBytes(head.data(), head.size());
  stream.WriteBytes(picture.data.data(), picture.data.size());
}

PngPicture ReadPngField(MenuStream& stream) {
  if (stream.ReadU8() != kPngTag) {
    stream.SetLoadError();
    stream.ReadU8();
    return {};
  }
  std::array<std::uint8_t, 19> head{};
  if (!stream.ReadBytes(head.data(), head.size())) return {};
  PngPicture picture;
  picture.width = LoadI32(head.data() + 7);
  picture.height = LoadI32(head.data() + 11);
  const std::int64_t size = LoadI32(head.data() + 15);
  if (size < 0 || size > stream.Remaining()) {
    FailAtEnd(stream);
    return {};
  }
  picture.data.resize(static_cast<std::size_t>(size));
  stream.ReadBytes(picture.data.data(), picture.data.size());
  if (size > 0 && (picture.data.size() < kPngSignature.size() ||
                   !std::equal(kPngSignature.begin(), kPngSignature.end(), picture.data.begin()))) {
    stream.SetLoadError();
    return {};
  }
  return picture;
}

}  // namespace corvale::core
