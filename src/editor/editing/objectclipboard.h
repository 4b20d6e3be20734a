#pragma once

#include "core/formats/menu.h"

// The editor's own one-object clipboard, shared by every open menu (not the system clipboard).
namespace corvale::editor {

struct ObjectClipboard {
  core::TZVButton record;  // a whole copy, with all four image sets
  core::Point copiedAt;    // where the copied object stood
  bool Empty() const { return record.height == 0; }
};

}  // namespace corvale::editor
