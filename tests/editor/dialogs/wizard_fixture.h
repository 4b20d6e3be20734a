#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/templateframe.h"
#include "editor/dialogs/tfrmexewizcls.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

// A menu folder with small menus written by the writer, a program carrying the real player
// framed after "ApEX" (made once for all tests), and a wizard over them.
namespace corvale::testing {

class WizardFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    templateFolder_ = new ScratchFolder();
    const auto program = templateFolder_->path() / "editor-image";
    PutFileBytes(program, {'E', 'D', 'I', 'T', 'O', 'R'});
    framed_ = (templateFolder_->path() / "corvale-editor").string();
    std::string error;
    ASSERT_TRUE(
        core::AppendFramedTemplate(program.string(), CORVALE_PLAYER_PROGRAM, framed_, &error))
        << error;
  }
  static void TearDownTestSuite() {
    delete templateFolder_;
    templateFolder_ = nullptr;
  }

  // Writes name (with its ".mnu") into the menu folder; its title tells the menus apart.
  void WriteMenu(const std::string& name) {
    core::TZVMenu menu = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(menu);
    menu.title = name;
    menu.Object(1).command = "$" + name;  // needs nothing on the disc
    PutFileBytes(folder_.path() / name, menus::SaveMenuBytes(menu));
  }

  // The wizard as "Create Autorun EXE" opens it on a menu of the folder.
  std::unique_ptr<editor::TfrmEXEWizCls> OpenWizard(const std::string& referenceFileName,
                                                    const std::string& templateProgram = {}) {
    auto wizard = std::make_unique<editor::TfrmEXEWizCls>(
        folder_.Folder(), referenceFileName, templateProgram.empty() ? framed_ : templateProgram,
        prompter_);
    // Targets here always have a folder; Qt's picker must never wait in a test.
    wizard->SetFolderChooser([](QWidget*) -> std::optional<std::string> {
      ADD_FAILURE() << "the folder picker opened";
      return std::nullopt;
    });
    return wizard;
  }

  static std::vector<std::string> Captions(const std::vector<QCheckBox*>& boxes) {
    std::vector<std::string> captions;
    for (const QCheckBox* box : boxes) captions.push_back(box->text().toStdString());
    return captions;
  }
  static std::vector<std::string> Ticked(const std::vector<QCheckBox*>& boxes) {
    std::vector<std::string> ticked;
    for (const QCheckBox* box : boxes) {
      if (box->isChecked()) ticked.push_back(box->text().toStdString());
    }
    return ticked;
  }

  std::string Path(const std::string& name) const { return folder_.Folder() + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  ScratchFolder folder_;
  ScriptedPrompter prompter_;
  static inline ScratchFolder* templateFolder_ = nullptr;
  static inline std::string framed_;
};

}  // namespace corvale::testing
