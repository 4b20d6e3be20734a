// Builds the window shape straight from any text and checks it against the shape of the parsed
// runs, with and without the blocks of four runs.
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/formats/regionstring.h"
#include "platform/windowshape.h"
#include "platform/windowshape_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const QRegion parsed = corvale::platform::RegionFromShape(corvale::core::ParseRegionString(text));
  if (!corvale::platform::detail::RegionFromString(text, false).xored(parsed).isEmpty()) {
    std::abort();
  }
  if (__builtin_cpu_supports("avx2") &&
      !corvale::platform::detail::RegionFromString(text, true).xored(parsed).isEmpty()) {
    std::abort();
  }
  return 0;
}
