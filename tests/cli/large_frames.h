#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "core/foundation/bytes.h"
#include "support/menu_fixtures.h"

// Menus whose frames are as large as a frame may be, made without holding one in memory: the
// deflated pixels of an all-black 8192 x 8192 frame are made from a small buffer.
namespace corvale::testing::cli {

inline constexpr std::int32_t kLargestSide = 8192;

// A zlib stream of bytes zero bytes, deflated piece by piece.
inline std::vector<std::uint8_t> DeflatedZeros(std::int64_t bytes) {
  std::vector<std::uint8_t> out;
  const std::vector<std::uint8_t> zeros(std::size_t{1} << 20, 0);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::uint8_t chunk[1 << 16];
  std::int64_t left = bytes;
  int status = Z_OK;
  do {
    const auto piece = static_cast<uInt>(std::min<std::int64_t>(left, std::int64_t(zeros.size())));
    z.next_in = const_cast<Bytef*>(zeros.data());
    z.avail_in = piece;
    left -= piece;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      status = deflate(&z, flush);
      out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (z.avail_out == 0);
  } while (status != Z_STREAM_END);
  deflateEnd(&z);
  return out;
}

// A valid version-8 menu (the fixture menu's settings, no objects) whose image records are
// frames 0.. frames-1 of the background, each 8192 x 8192: a few hundred kilobytes a frame.
inline std::vector<std::uint8_t> LargeFrameMenuBytes(int frames) {
  static const std::vector<std::uint8_t> stream =
      DeflatedZeros(std::int64_t{kLargestSide} * kLargestSide * 4);
  std::vector<std::uint8_t> bytes = menus::SaveMenuBytes(menus::MakeMenu());
  bytes.resize(static_cast<std::size_t>(menus::ImageRecordsStart(bytes, false)));
  bytes[9] = static_cast<std::uint8_t>(frames);
  bytes[10] = 0;
  const auto put32 = [&bytes](std::uint32_t v) {
    std::uint8_t word[4];
    core::StoreU32(word, v);
    bytes.insert(bytes.end(), word, word + 4);
  };
  for (int frame = 0; frame < frames; ++frame) {
    bytes.insert(bytes.end(), {5, 1, 0, 0});  // tag, marker, object 0, state Up
    put32(static_cast<std::uint32_t>(frame));
    put32(kLargestSide);
    put32(kLargestSide);
    put32(static_cast<std::uint32_t>(4 + stream.size()));
    put32(static_cast<std::uint32_t>(kLargestSide * kLargestSide * 4));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
  }
  bytes.push_back(0);  // the end byte
  return bytes;
}

}  // namespace corvale::testing::cli
