#pragma once

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"
#include "core/formats/package.h"
#include "player/menupreload.h"
#include "player/menuwindow.h"
#include "support/menu_fixtures.h"
#include "support/scripted_prompter.h"

// A disc folder holding a player built from any template bytes with the tests' menus packed
// behind it, and the window pointed at that player file.
namespace corvale::testing::player {

namespace fs = std::filesystem;
using corvale::player::TfrmMenuCls;

// Records what the window plays: "builtin:N" or "file:<name>" (":wait" when waiting).
class RecordingSounds final : public corvale::player::SoundOutput {
 public:
  void PlayFile(const fs::path& hostPath, bool wait) override {
    played.push_back("file:" + hostPath.filename().string() + (wait ? ":wait" : ""));
  }
  void PlayBuiltIn(int number) override { played.push_back("builtin:" + std::to_string(number)); }
  std::vector<std::string> played;
};

struct LaunchCall {
  std::string verb;
  std::string target;
  std::vector<std::string> args;
};

struct PackedMenu {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The bytes of a menu file as the editor saves it.
inline std::vector<std::uint8_t> MenuBytes(const core::TZVMenu& menu) {
  return menus::SaveMenuBytes(menu);
}

// A background of width x height without see-through colour; objects are added by AddObject.
inline core::TZVMenu PlainMenu(const std::string& title, int width = 300, int height = 120) {
  core::TZVMenu menu;
  menu.title = title;
  menu.screenPosition = 1;
  menu.accessoryArea = {200, 80, 60, 20};
  menu.builtInSounds = 1;
  menu.animationRate = 100;
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             menus::GradientPicture(width, height, 11, menus::SeeThroughPixel(10)));
  return menu;
}

// Object n of kind at the n-th place of a grid of 60 x 30 cells, four to a row. Commands open
// "fileN.txt"; the shortcut is the letter at n.
inline core::TZVButton GridObject(core::ObjectKind kind, int n) {
  core::TZVButton object = menus::MakeObject(kind, n);
  object.left = 10 + 70 * ((n - 1) % 4);
  object.top = 10 + 40 * ((n - 1) / 4);
  object.width = 60;
  object.height = 30;
  object.command = "file" + std::to_string(n) + ".txt";
  object.arguments.clear();
  object.minimizeOnClick = 0;
  object.restoreOnClose = 0;
  object.requiresViewer = 0;
  object.animationMode = 0;
  if (kind == core::ObjectKind::GraphicalButton) {
    const auto seed = static_cast<std::uint32_t>(n * 10);
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0, menus::GradientPicture(60, 30, seed));
    object.frames.Set(core::ImageState::Active, 0, menus::GradientPicture(60, 30, seed + 1));
    object.frames.Set(core::ImageState::Down, 0, menus::GradientPicture(60, 30, seed + 2));
  }
  if (kind == core::ObjectKind::PlacedImage) {
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0, menus::GradientPicture(8, 8, 3));
    object.frames.Set(core::ImageState::Up, 1, menus::GradientPicture(60, 30, 4));
  }
  if (!object.objectImage.Empty()) object.objectImage = menus::SolidPng(60, 30, 70, 80, 90);
  return object;
}

inline void AddObject(core::TZVMenu& menu, const core::TZVButton& object) {
  menu.SetObjectCount(menu.objectCount + 1);
  menu.Object(menu.objectCount) = object;
}

// count graphical buttons and a windows exit button last.
inline core::TZVMenu ButtonMenu(const std::string& title, int count) {
  core::TZVMenu menu = PlainMenu(title);
  for (int n = 1; n <= count; ++n) {
    AddObject(menu, GridObject(core::ObjectKind::GraphicalButton, n));
  }
  core::TZVButton exit = GridObject(core::ObjectKind::WindowsButton, count + 1);
  exit.command.clear();
  exit.exitOnClick = -1;
  exit.caption = "E&xit";
  AddObject(menu, exit);
  return menu;
}

inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    if (done()) return true;
    QTest::qWait(10);
  }
  return done();
}

// Controls given up by an earlier menu go away once the events that used them are done.
inline void FlushDeletes() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PlayerDisc {
 public:
  PlayerDisc() { fs::create_directories(Disc()); }

  fs::path Disc() const { return scratch_.path() / "disc"; }

  // The player "Autorun" in the disc folder: templateBytes followed by the package.
  fs::path Build(const std::vector<PackedMenu>& menus,
                 std::vector<std::uint8_t> templateBytes = DefaultTemplate()) {
    const fs::path sources = scratch_.path() / "sources";
    fs::create_directories(sources);
    std::vector<std::string> list;
    for (const PackedMenu& menu : menus) {
      menus::PutFileBytes(sources / menu.name, menu.bytes);
      list.push_back((sources / menu.name).string());
    }
    core::SilentPrompter prompter;
    core::MenuStream stream(prompter, "Test");
    core::WritePackageFromTemplate(stream, templateBytes, list, Disc().string(), "Autorun");
    stream.CloseMenuStream();
    return Disc() / "Autorun";
  }

  // A player file that is only the template, without any package.
  fs::path BuildBare(const std::vector<std::uint8_t>& bytes) {
    menus::PutFileBytes(Disc() / "Autorun", bytes);
    return Disc() / "Autorun";
  }

  static std::vector<std::uint8_t> DefaultTemplate() {
    std::vector<std::uint8_t> bytes = {0x7F, 'E', 'L', 'F'};
    bytes.resize(300, 0x5A);
    return bytes;
  }

  void PutFile(const std::string& name, const std::string& text) {
    menus::PutFileBytes(Disc() / name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

 private:
  menus::ScratchFolder scratch_;
};

// The window over a disc, with scripted messages, recorded sounds and launches.
struct PlayerRun {
  explicit PlayerRun(const fs::path& player, std::vector<std::string> arguments = {},
                     corvale::player::AskTextFunction askText = {},
                     corvale::player::MenuPreload* preload = nullptr) {
    corvale::player::PlayerEnvironment environment;
    environment.executablePath = player;
    environment.volumeRoot = player.parent_path();
    environment.arguments = std::move(arguments);
    environment.sounds = &sounds;
    environment.askText = std::move(askText);
    environment.shellExecute = [this](std::string_view verb, const std::string& target,
                                      const std::vector<std::string>& args, const std::string&,
                                      platform::ShowState) {
      launches.push_back({std::string(verb), target, args});
      return shellResult;
    };
    environment.processRunning = [this](pid_t pid) {
      askedPid = pid;
      return processRunning;
    };
    environment.endApplication = [this] { ++ended; };
    environment.preload = preload;
    window = std::make_unique<TfrmMenuCls>(prompter, std::move(environment));
  }

  ScriptedPrompter prompter;
  RecordingSounds sounds;
  std::vector<LaunchCall> launches;
  platform::LaunchResult shellResult{platform::kLaunchOk, 4242};  // what every launch answers
  bool processRunning = false;  // what the restore check hears of the launched program
  pid_t askedPid = 0;
  int ended = 0;
  std::unique_ptr<TfrmMenuCls> window;
};

}  // namespace corvale::testing::player
