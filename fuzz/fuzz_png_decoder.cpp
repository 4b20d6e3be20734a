// Decodes any bytes as a PNG the way pictures in menu files are read. A decoded picture must hold
// exactly its 8-bit RGBA pixels; small ones also go through the encoder and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/foundation/pngcodec.h"

namespace {

constexpr std::uint64_t kMaxRoundTripPixels = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvale::core;
  const auto image = DecodePng(std::span<const std::uint8_t>(data, size));
  if (!image) return 0;
  if (image->width <= 0 || image->height <= 0) std::abort();
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(image->width) * static_cast<std::uint64_t>(image->height);
  if (image->rgba.size() != pixels * 4) std::abort();
  if (pixels > kMaxRoundTripPixels) return 0;

  const auto again = DecodePng(EncodePng(*image));
  if (!again || again->width != image->width || again->height != image->height ||
      again->rgba != image->rgba) {
    std::abort();
  }
  return 0;
}
