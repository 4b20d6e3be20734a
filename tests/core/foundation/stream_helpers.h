#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"
#include "support/temp_files.h"

// What the foundation tests share beyond files and bytes: the bytes a write sequence puts into
// a real menu file.
namespace corvale::testing {

inline std::vector<std::uint8_t> WrittenBytes(const std::function<void(core::MenuStream&)>& write) {
  ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  EXPECT_TRUE(stream.OpenMenuStream("field.bin", folder.Folder(), core::StreamMode::Write, false));
  write(stream);
  EXPECT_TRUE(stream.CloseMenuStream());
  return FileBytes(folder.path() / "field.bin");
}

}  // namespace corvale::testing
