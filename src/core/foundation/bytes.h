/*
 * Loads and stores fixed-size integers at byte pointers through memcpy in host order, which the
 * assertion pins to little-endian.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Little-endian integers as every Corvale file stores them.
namespace corvale::core {

static_assert(std::endian::native == std::endian::little,
              "pixel blocks are moved as whole arrays; a big-endian host needs byte swapping here");

// memcpy needs no alignment, so p may point anywhere inside a byte buffer.
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// Reinterprets the four bytes as two's complement: 0xFFFFFFFF reads as -1.
inline std::int32_t LoadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32(p)); }
inline std::int16_t LoadI16(const std::uint8_t* p) {
  std::int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
inline void StoreI32(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); }

}  // namespace corvale::core
