// Parses any text as a region string and builds the window mask from it. Small shapes also go
// through a second round: the mask as a background, its region string, and that string's mask,
// which must be the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/utils.h"

namespace {

using namespace corvale::core;

constexpr std::int64_t kMaxMaskPixels = 4 << 20;
constexpr std::int64_t kMaxRoundTripPixels = 1 << 16;
constexpr int kPaletteIndex = 13;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const RegionShape shape = ParseRegionString(text);
  for (const RegionRun& run : shape.runs) {
    if (run.row < 0 || run.row >= shape.height || run.first < 0 || run.first >= run.end ||
        run.end > shape.width) {
      std::abort();
    }
  }
  const std::int64_t pixels = std::int64_t{shape.width} * shape.height;
  if (!shape.valid || pixels > kMaxMaskPixels) return 0;
  const auto mask = RegionMask(shape);
  if (static_cast<std::int64_t>(mask.size()) != pixels) std::abort();
  if (pixels == 0 || pixels > kMaxRoundTripPixels) return 0;

  const std::uint32_t clear = SwapRedBlue(QBColor(kPaletteIndex));
  Bitmap background(shape.width, shape.height);
  for (std::size_t i = 0; i < mask.size(); ++i) background.pixels[i] = mask[i] != 0 ? 0u : clear;
  if (RegionMask(ParseRegionString(BuildRegionString(background, kPaletteIndex))) != mask) {
    std::abort();
  }
  return 0;
}
