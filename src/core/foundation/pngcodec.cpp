#include "core/foundation/pngcodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace corvale::core {

namespace {

// Largest picture DecodePng accepts: far above any menu picture, small enough to allocate.
constexpr std::uint32_t kMaxPngSide = 32767;
constexpr std::uint64_t kMaxPngPixels = std::uint64_t{1} << 26;

// libpng reports through these; errors return to the setjmp of the caller, warnings are dropped.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "read past the end");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

// Everything a decode changes after setjmp lives here, in memory, so a longjmp sees it.
struct DecodeState {
  RgbaImage image;
  std::vector<png_bytep> rows;
};

// Deflate shrinks data by about 1032 to 1 at the most: a picture whose filtered rows could not
// come out of a file this size is a lie, refused before its rows are allocated.
bool CompressedDataCanHold(std::uint64_t height, std::uint64_t rowBytes, std::size_t fileSize) {
  constexpr std::uint64_t kMaxInflateRatio = 1032;
  return height * (rowBytes + 1) <= std::uint64_t{fileSize} * kMaxInflateRatio + 1024;
}

// Compressed ancillary chunks (profiles, texts) may inflate beyond the file, but not this far.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;

// Known ancillary chunks that say nothing about the pixels (tRNS does: it is kept).
constexpr png_byte kSkippedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
    "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";

bool DecodeInto(std::span<const std::uint8_t> data, DecodeState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader{data.data(), data.size(), 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
#ifdef CORVALE_FUZZING_BUILD
  // Fuzzing builds only: a mutated chunk keeps its old checksum, and a failed check would stop
  // nearly every input before the decoder's own checks. Programs always check both.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  // Ancillary chunks are allocated whole at their declared length before they are read, and
  // none of them is needed for the pixels: they are skipped unread, known ones included.
  png_set_chunk_malloc_max(png, std::min<png_alloc_size_t>(data.size() + 1024, kMaxPngChunkBytes));
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                              static_cast<int>(sizeof(kSkippedChunks) / 5));
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide ||
      std::uint64_t{width} * height > kMaxPngPixels ||
      !CompressedDataCanHold(height, png_get_rowbytes(png, info), data.size())) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  state.image.width = static_cast<std::int32_t>(width);
  state.image.height = static_cast<std::int32_t>(height);
  state.image.rgba.resize(std::size_t{width} * height * 4);
  state.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    state.rows[y] = state.image.rgba.data() + std::size_t{y} * width * 4;
  }
  png_read_image(png, state.rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool EncodeInto(const RgbaImage& image, std::vector<std::uint8_t>& out,
                std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rendered texts and shapes are large flat or smoothly shaded areas: one cheap filter and a
  // fast level compress them nearly as well as libpng's exhaustive defaults, several times faster.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      static_cast<std::uint32_t>(image.width) > kMaxPngSide ||
      static_cast<std::uint32_t>(image.height) > kMaxPngSide ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return {};
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
  // libpng takes non-const rows but only reads them when writing.
  auto* base = const_cast<std::uint8_t*>(image.rgba.data());
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = base + y * stride;
  std::vector<std::uint8_t> out;
  if (!EncodeInto(image, out, rows)) return {};
  return out;
}

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data) {
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return std::nullopt;
  DecodeState state;
  if (!DecodeInto(data, state)) return std::nullopt;
  return std::move(state.image);
}

PngPicture MakePngPicture(const RgbaImage& image) {
  PngPicture picture;
  picture.data = EncodePng(image);
  if (!picture.data.empty()) {
    picture.width = image.width;
    picture.height = image.height;
  }
  return picture;
}

}  // namespace corvale::core
