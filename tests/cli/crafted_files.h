#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/bytes.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/imageblock.h"
#include "core/foundation/prompter.h"
#include "support/menu_fixtures.h"

// Files the tool is run on: menus saved with the core writer, and files the writers of this
// version never make (a version-6 menu and packages with chosen table rows), built field by field
// with the core field writers.
namespace corvale::testing::cli {

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Saves menu with the core writer as the file at path; the path.
inline std::filesystem::path PutMenuFile(const std::filesystem::path& path,
                                         const core::TZVMenu& menu,
                                         const core::MenuWriteOptions& options = {}) {
  const std::vector<std::uint8_t> bytes = menus::SaveMenuBytes(menu, options);
  EXPECT_FALSE(bytes.empty());
  menus::PutFileBytes(path, bytes);
  return path;
}

// A version-6 menu (plain default text, no expiry, no viewer fields, raw frames) with one
// Windows button and a 16 x 12 background. title is Windows-1252.
inline std::vector<std::uint8_t> Version6MenuBytes(const std::string& title) {
  using core::FieldTag;
  menus::ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream out(prompter, "Test");
  out.OpenMenuStream("v6.mnu", folder.Folder(), core::StreamMode::Write, false);
  const auto integer = [&out](std::int32_t v) { out.WriteField(int(FieldTag::IntField), v); };
  const auto longInt = [&out](std::int32_t v) { out.WriteField(int(FieldTag::LongField), v); };
  const auto text = [&out](const std::string& s) {
    out.WriteField(int(FieldTag::StringField), 0, s);
  };
  out.WriteBytes("MENU", 4);
  for (int b : {1, 6, 0, 0, 1})
    out.WriteU8(static_cast<std::uint8_t>(b));  // format, 6.0.0, one object
  out.WriteI16(1);                              // one image record
  text(title);
  integer(0);  // screen position
  text("Welcome");
  text("Arial");
  longInt(12);
  for (int v : {0, 0, 0, 0, 0, 0}) integer(v);    // bold, italic, underline, red, green, blue
  for (int v : {100, 10, 80, 40, 0}) integer(v);  // accessory area, alignment
  for (int v : {1, 0, 9, 8, 7, 1, 2, 3, 4, 0, 0, 5, 6, 150, 0}) integer(v);
  text("NULL");
  text("Tahoma");
  longInt(9);
  for (int v : {0, 0, 0}) integer(v);
  text("Arial");
  longInt(10);
  for (int v : {0, 0, 0, 0, 0, 0, 0}) integer(v);  // styles, shadow, backdrop colour
  // The object: a Windows button that closes the menu.
  text("");
  text("");
  text("Leave");
  for (int v : {2, 3, 0, -1, 0}) integer(v);
  text("X");
  for (int v : {0, 0, 1}) integer(v);
  text("E&xit");
  integer(60);
  integer(20);
  core::WriteBitmapField(out, 0, 0, true, menus::SolidPicture(16, 12, 0x00336699), 0);
  out.WriteEndByte();
  out.CloseMenuStream();
  return menus::FileBytes(folder.path() / "v6.mnu");
}

struct CraftedRow {
  std::string storedName;  // Windows-1252 bytes, padded with spaces to 256
  std::vector<std::uint8_t> content;
};

// template + "FPAK" head + rows + contents + trailer, laid out as the package writer lays it
// out, but with any names.
inline std::vector<std::uint8_t> CraftPackage(const std::vector<std::uint8_t>& playerTemplate,
                                              const std::vector<CraftedRow>& rows) {
  std::vector<std::uint8_t> bytes = playerTemplate;
  const auto append = [&bytes](std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more);
  };
  const auto appendU32 = [&bytes](std::uint32_t v) {
    std::uint8_t b[4];
    core::StoreU32(b, v);
    bytes.insert(bytes.end(), b, b + 4);
  };
  append({'F', 'P', 'A', 'K', 2, 0, 0, 4, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0});
  bytes.push_back(static_cast<std::uint8_t>(rows.size()));
  std::uint32_t next = static_cast<std::uint32_t>(bytes.size() + rows.size() * 260);
  for (const CraftedRow& row : rows) {
    std::string name = row.storedName;
    name.resize(256, ' ');
    bytes.insert(bytes.end(), name.begin(), name.end());
    appendU32(next + 1);
    next += static_cast<std::uint32_t>(row.content.size());
  }
  for (const CraftedRow& row : rows)
    bytes.insert(bytes.end(), row.content.begin(), row.content.end());
  appendU32(static_cast<std::uint32_t>(playerTemplate.size() + 1));
  return bytes;
}

// Bytes that stand in for a player template.
inline std::vector<std::uint8_t> TemplateBytes(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  menus::Noise noise(seed);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(noise.Next());
  return bytes;
}

}  // namespace corvale::testing::cli
