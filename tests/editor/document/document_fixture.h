#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/foundation/fieldio.h"
#include "editor/document/documentslot.h"
#include "editor/document/menufiles.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::editor {

// A scratch folder, the editor's one menu-file stream answered by a script, and a slot table.
class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : stream(prompter, kEditorCaption) {}

  // Writes menu with the core writer as folder/name and returns the path.
  std::string WriteMenu(const core::TZVMenu& menu, const std::string& name) {
    core::TZVMenu copy = menu;
    core::SilentPrompter silent;
    core::MenuStream writer(silent, "Test");
    EXPECT_TRUE(core::WriteMenuFile(writer, copy, {}, folder.Folder(), name));
    return folder.Folder() + name;
  }

  testing::ScratchFolder folder;
  testing::ScriptedPrompter prompter;
  core::MenuStream stream;
  DocumentTable table;
};

}  // namespace corvale::editor
