// Frames in and out of menu files: the field reader and writer next to plain zlib on the same
// bytes, so the cost the field adds on top of zlib shows.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/foundation/fieldio.h"
#include "core/foundation/imageblock.h"
#include "support/temp_files.h"

namespace {

using corvale::core::Bitmap;
using corvale::core::BitmapFieldRecord;
using corvale::core::MenuStream;
using corvale::core::SilentPrompter;
using corvale::core::StreamMode;
using corvale::testing::ScratchFolder;

// One 800 x 600 frame at 4 bytes a pixel is 1,920,000 bytes, the figure every SetBytesProcessed
// below counts per iteration.
constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;

// A background as menus have them: a soft gradient with some grain, so deflate has work to do.
const Bitmap& Background() {
  // The static lambda builds the picture once, on the first call, so every benchmark shares the
  // same pixels and none of them times the building.
  static const Bitmap picture = [] {
    Bitmap p(kWidth, kHeight);
    std::uint32_t seed = 12345;
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        // A linear congruential step from a fixed seed, so the grain is the same on every run;
        // bits 16 to 18 give a grain of 0 to 7.
        seed = seed * 1103515245u + 12345u;
        const auto grain = static_cast<std::uint8_t>((seed >> 16) & 7);
        // Red follows x and green follows y, from 0 to about 254; blue sits at 128 plus the grain.
        p.At(x, y) = corvale::core::PixelValue(static_cast<std::uint8_t>(x * 255 / kWidth + grain),
                                               static_cast<std::uint8_t>(y * 255 / kHeight),
                                               static_cast<std::uint8_t>(128 + grain));
      }
    }
    return p;
  }();
  return picture;
}

// The pixels copied as raw bytes in memory order, 4 per pixel, so plain zlib works on exactly what
// the field writer is given.
std::vector<std::uint8_t> PixelBytes() {
  const auto* p = reinterpret_cast<const std::uint8_t*>(Background().pixels.data());
  return {p, p + Background().pixels.size() * 4};
}

// The bytes of one frame field as a menu file holds it.
std::vector<std::uint8_t> FieldBytes(bool raw) {
  // Writes the frame through the real field writer into a scratch file and reads the file back, so
  // the reader benchmarks start from the bytes a menu file would hold.
  ScratchFolder folder;
  SilentPrompter prompter;
  MenuStream stream(prompter, "Bench");
  stream.OpenMenuStream("frame.bin", folder.Folder(), StreamMode::Write, false);
  WriteBitmapField(stream, 0, 0, raw, Background(), 0);
  stream.CloseMenuStream();
  return corvale::testing::FileBytes(folder.path() / "frame.bin");
}

void BM_WriteBitmapFieldDeflated(benchmark::State& state) {
  ScratchFolder scratch;
  const std::string folder = scratch.Folder();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Bench");
  for (auto _ : state) {
    // The stream is opened and closed on each iteration, so the timed work includes creating and
    // finishing the file as well as the deflate.
    stream.OpenMenuStream("frame.bin", folder, StreamMode::Write, false);
    WriteBitmapField(stream, 0, 0, false, Background(), 0);
    benchmark::DoNotOptimize(stream.CloseMenuStream());
  }
  // Counts the uncompressed pixel bytes, not the field's size, so the throughput lines up with
  // BM_ZlibCompress2Level9.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_WriteBitmapFieldDeflated)->Unit(benchmark::kMillisecond);

void BM_ZlibCompress2Level9(benchmark::State& state) {
  const std::vector<std::uint8_t> pixels = PixelBytes();
  // compressBound gives the worst-case output size, so compress2 never runs out of room; the
  // buffer is allocated once, outside timing.
  std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(pixels.size())));
  for (auto _ : state) {
    // Reset on every pass, because compress2 overwrites it with the length it actually produced.
    uLongf size = static_cast<uLongf>(out.size());
    benchmark::DoNotOptimize(compress2(out.data(), &size, pixels.data(),
                                       static_cast<uLong>(pixels.size()), Z_BEST_COMPRESSION));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pixels.size()));
}
BENCHMARK(BM_ZlibCompress2Level9)->Unit(benchmark::kMillisecond);

// Raw fields are a plain copy of the pixels; deflated ones inflate them.
void BM_ReadBitmapField(benchmark::State& state, bool raw) {
  const std::vector<std::uint8_t> bytes = FieldBytes(raw);
  SilentPrompter prompter;
  MenuStream stream(prompter, "Bench");
  BitmapFieldRecord record;
  for (auto _ : state) {
    // Reopening the same bytes restarts reading at the start of the field on every iteration.
    stream.OpenMemory(bytes);
    benchmark::DoNotOptimize(ReadBitmapField(stream, raw, record));
  }
  // The deflated field's full size, shown beside the throughput; a raw field has nothing to
  // compare.
  if (!raw) state.counters["compressed"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK_CAPTURE(BM_ReadBitmapField, Deflated, false)->Unit(benchmark::kMillisecond);
// A raw read is a plain copy, so it is reported in microseconds rather than milliseconds.
BENCHMARK_CAPTURE(BM_ReadBitmapField, Raw, true)->Unit(benchmark::kMicrosecond);

void BM_ZlibUncompress(benchmark::State& state) {
  const std::vector<std::uint8_t> pixels = PixelBytes();
  // Starts as the buffer's capacity; after compress2 it holds the compressed length, which then
  // serves as uncompress's source length.
  uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()),
            Z_BEST_COMPRESSION);
  std::vector<std::uint8_t> out(pixels.size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    benchmark::DoNotOptimize(uncompress(out.data(), &size, packed.data(), packedSize));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(pixels.size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
