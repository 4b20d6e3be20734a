// The installer's payload index read from arbitrary bytes, and every entry inflated in memory.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/formats/payload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvale::core;
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  const std::optional<PayloadIndex> index = ReadPayloadIndex(bytes, &error);
  if (!index) return 0;
  for (const PayloadEntryInfo& entry : index->entries) {
    IsBareFileName(entry.name);
    InflateEntry(bytes.subspan(entry.offset, entry.storedLength));
  }
  return 0;
}
