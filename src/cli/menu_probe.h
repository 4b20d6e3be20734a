#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"

// Reading one menu the way the tool needs it: the document plus what the reader reported.
namespace corvale::cli {

enum class MenuProbeStatus {
  Read,        // the whole menu was read
  CannotOpen,  // error says why
  NotAMenu,    // the head was refused or the file is shorter than a head
  Damaged,     // the head was read, the rest holds bad data; menu holds what was read
};

struct MenuProbe {
  MenuProbeStatus status = MenuProbeStatus::CannotOpen;
  std::string error;
  core::MenuHeader header;
  core::TZVMenu menu;
  core::MenuReadReport report;
  std::int64_t fileSize = 0;
  // Messages core showed while reading, in order.
  std::vector<std::string> messages;

  // Readers never read the end byte, but a copy of the menu must include it.
  bool HasEndByte() const { return report.endPosition < fileSize; }
};

// What a command needs of the frames.
enum class FramePixels {
  Skip,    // sizes only: the frames' data is stepped over, nothing is inflated
  Decode,  // every frame inflated, within the picture budget
};

// Reads the menu that starts at offset in the file (0 for a .mnu file, an entry's offset in a
// package), as the editor reads it: not a snapshot, up to the editor's object limit.
MenuProbe ProbeMenu(const std::filesystem::path& path, FramePixels pixels, std::int64_t offset = 0);

// "Error loading binary menu data." and, when images were cut short, how many were read; for a
// menu beyond the picture budget, the budget message.
std::string DamageText(const MenuProbe& probe);

}  // namespace corvale::cli
