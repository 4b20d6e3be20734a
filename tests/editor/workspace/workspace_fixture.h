#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "editor/canvas/menucanvas.h"
#include "editor/document/documentslot.h"
#include "editor/workspace/tmdiform1cls.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::testing {

// File dialogs answered from a script; an empty answer (or none left) cancels.
class ScriptedFileChooser final : public editor::FileChooser {
 public:
  std::string ChooseMenuToOpen(QWidget*, const std::string& folder) override {
    openAsked.push_back(folder);
    return Next();
  }
  std::string ChooseMenuToSave(QWidget*, const std::string& folder,
                               const std::string& fileName) override {
    saveAsked.push_back(folder + fileName);
    return Next();
  }
  std::deque<std::string> answers;
  std::vector<std::string> openAsked;
  std::vector<std::string> saveAsked;

 private:
  std::string Next() {
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// The windows around the main window, recorded; the start dialog answers as scripted.
class ScriptedDialogs final : public editor::WorkspaceDialogs {
 public:
  void ShowSplash(QWidget*) override { events.push_back("splash"); }
  void CloseSplashAfter(int ms) override {
    events.push_back("splash closes " + std::to_string(ms));
  }
  bool SplashGone() const override { return true; }
  void ShowTip(QWidget*, int tip, std::span<int> dismissed) override {
    if (dismissed[static_cast<std::size_t>(tip)] == 0)
      events.push_back("tip " + std::to_string(tip));
  }
  editor::StartChoice RunStartDialog(QWidget*, const std::string&, bool) override {
    events.push_back("start dialog");
    return start;
  }
  void ShowStatusNote(QWidget*, const std::string& text) override {
    events.push_back("note " + text);
    noteUp = true;
  }
  void CloseStatusNote() override {
    if (noteUp) events.push_back("note closed");
    noteUp = false;
  }
  void SetStatusNote(const std::string& text, int ms) override {
    events.push_back("note " + text + " " + std::to_string(ms));
  }
  std::optional<editor::ExpirySettings> RunExpiryDialog(
      QWidget*, const editor::ExpirySettings& settings) override {
    events.push_back("expiry");
    if (!expiryYear) return std::nullopt;
    editor::ExpirySettings confirmed = settings;
    confirmed.year = *expiryYear;
    return confirmed;
  }
  void RunBuildWizard(QWidget*, const std::string& folder, const std::string& fileName) override {
    events.push_back("wizard " + folder + fileName);
  }
  void ShowAbout(QWidget*) override { events.push_back("about"); }
  // Menu Properties: the scripted values, else the menu's own (a new menu's background the
  // plain one it would be given); nothing when scripted to cancel.
  std::optional<editor::MenuProperties> RunMenuProperties(
      const editor::PropertiesContext&, const core::TZVMenu& menu,
      const editor::MenuPropertiesOptions& options) override {
    menuPropertiesAsked.push_back(options.creatingNewMenu);
    if (cancelMenuProperties) return std::nullopt;
    if (menuProperties) return *menuProperties;
    core::TZVMenu confirmed = menu;
    if (confirmed.Background() == nullptr) editor::GivePlainBackground(confirmed);
    return editor::MenuPropertiesOf(confirmed);
  }

  void RunMenuWizard(QWidget*, const std::function<int()>&, const std::function<void()>&,
                     bool& creatingNewMenu) override {
    events.push_back("menu wizard");
    creatingNewMenu = false;  // finished at once
  }

  bool Saw(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  editor::StartChoice start;
  std::optional<std::string> expiryYear;
  std::vector<bool> menuPropertiesAsked;  // whether each was for a new menu
  bool cancelMenuProperties = false;
  std::optional<editor::MenuProperties> menuProperties;
  bool noteUp = false;  // shown and not closed yet (its own timer is not played out)
  std::vector<std::string> events;
};

// The scripted answers, noting for each message whether the status note was still up.
class NoteWatchingPrompter final : public core::Prompter {
 public:
  NoteWatchingPrompter(ScriptedPrompter& answers, const ScriptedDialogs& dialogs)
      : answers_(answers), dialogs_(dialogs) {}
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override {
    noteUpWhenShown.push_back(dialogs_.noteUp);
    return answers_.ShowMessageBox(text, kind, buttons, caption);
  }
  std::vector<bool> noteUpWhenShown;

 private:
  ScriptedPrompter& answers_;
  const ScriptedDialogs& dialogs_;
};

// A main window over a scratch program folder, with scripted answers.
class WorkspaceTest : public ::testing::Test {
 protected:
  // Builds the window; arguments are the command line after the program name.
  editor::TMDIForm1Cls& MakeWindow(std::vector<std::string> arguments = {"\"\""}) {
    editor::WorkspaceEnvironment env;
    env.prompter = &watchingPrompter;
    env.files = &files;
    env.dialogs = &dialogs;
    env.programFolder = program.Folder();
    env.settingsPath = SettingsPath().string();
    env.undoFolder = program.Folder();
    env.version = "8.0.0.1";
    env.arguments = std::move(arguments);
    env.openAddress = [this](const std::string& address) {
      opened.push_back(address);
      return true;
    };
    window = std::make_unique<editor::TMDIForm1Cls>(std::move(env));
    return *window;
  }
  // The window with its start-up run, the start dialog answering as dialogs.start says.
  editor::TMDIForm1Cls& StartWindow(std::vector<std::string> arguments = {"\"\""}) {
    MakeWindow(std::move(arguments)).Timer2_Timer();
    return *window;
  }

  std::filesystem::path SettingsPath() const { return program.path() / "corvale-editor.ini"; }

  // A menu file of `buttons` graphical buttons written by the core writer.
  std::filesystem::path WriteMenu(const std::filesystem::path& folder, const std::string& name,
                                  int buttons = 2) {
    core::TZVMenu menu = menus::MakeButtonMenu(buttons);
    menu.title = "Title " + name;
    const std::filesystem::path path = folder / name;
    PutFileBytes(path, menus::SaveMenuBytes(menu));
    return path;
  }

  void Trigger(const char* command) {
    QAction* action = window->Command(command);
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
  }
  // The slot numbers of the pages, left to right.
  std::vector<int> PageSlots() const {
    std::vector<int> numbers;
    for (int i = 0; i < window->pages()->count(); ++i) {
      numbers.push_back(window->pages()->widget(i)->property("Tag").toInt());
    }
    return numbers;
  }

  void TearDown() override {
    // Whatever the test left open goes without questions.
    if (window) {
      for (int slot = 1; slot <= window->slotsUsed(); ++slot) {
        window->documents().Slot(slot)->modified = false;
      }
      window->close();
      window.reset();
    }
  }

  ScratchFolder program;  // the editor's folder: settings and snapshots
  ScratchFolder work;     // the author's menus
  ScriptedPrompter prompter;
  ScriptedFileChooser files;
  ScriptedDialogs dialogs;
  NoteWatchingPrompter watchingPrompter{prompter, dialogs};
  std::vector<std::string> opened;
  std::unique_ptr<editor::TMDIForm1Cls> window;
};

}  // namespace corvale::testing
