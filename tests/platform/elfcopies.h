#pragma once

#include <gtest/gtest.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sandbox.h"

// Copies of the argument probe (a real dynamically linked program of this machine) with
// their ELF headers changed.
namespace corvale::testing {

using ElfChange =
    std::function<void(std::string& bytes, ElfW(Ehdr) & header, ElfW(Phdr) * segments)>;

// The bytes of the argument probe, changed: the ELF header and the program headers are handed
// to `change` as this machine lays them out, and written back where they were afterwards.
inline std::string ProbeBytes(const ElfChange& change) {
  std::string bytes = ReadFile(CORVALE_ARGV_PROBE);
  ElfW(Ehdr) header{};
  if (bytes.size() < sizeof header) {
    ADD_FAILURE() << "the probe is no ELF program";
    return bytes;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::size_t tableSize = header.e_phnum * sizeof(ElfW(Phdr));
  if (header.e_phoff + tableSize > bytes.size()) {
    ADD_FAILURE() << "the probe's program headers lie outside it";
    return bytes;
  }
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  std::memcpy(segments.data(), bytes.data() + header.e_phoff, tableSize);
  const std::size_t tableOffset = header.e_phoff;  // where they go back, whatever the change
  change(bytes, header, segments.data());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + tableOffset, segments.data(), tableSize);
  return bytes;
}

inline void PatchedProbe(const std::filesystem::path& to, const ElfChange& change) {
  WriteFile(to, ProbeBytes(change));
}

inline ElfW(Phdr) * InterpreterSegment(const ElfW(Ehdr) & header, ElfW(Phdr) * segments) {
  for (int i = 0; i < header.e_phnum; ++i) {
    if (segments[i].p_type == PT_INTERP) return &segments[i];
  }
  return nullptr;
}

}  // namespace corvale::testing
