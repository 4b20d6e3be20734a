#pragma once

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/menu.h"
#include "core/formats/menufile.h"

// The start menu read on a worker thread while the program starts up: Qt, the window and the
// fonts get ready at the same time, and the window takes the menu once it needs it.
namespace corvale::player {

// How the player reads a menu into `menu`: every deflated frame is kept deflated until it is
// shown (DeferredFrame), except a placed image's, whose last record is copied into Up frame 0,
// and the background's unless deferBackground.
core::MenuReadOptions PlayerReadOptions(const core::TZVMenu& menu, bool deferBackground);

struct InflatedFrame {
  std::size_t index = 0;
  core::Bitmap picture;
};

struct PreloadedMenu {
  core::TZVMenu menu;
  std::vector<core::DeferredFrame> deferred;
  bool loadError = false;  // the body was damaged: the window warns as after its own reading
  // The pictures would need more than the budget: nothing of them was read.
  bool overBudget = false;
  std::int64_t pictureBytes = 0;
  // The background, inflated by the worker after handing over the menu: deferred[index] as
  // picture; a damaged block is left out. The records in deferred must stay in place until it
  // is ready.
  std::future<std::vector<InflatedFrame>> firstPictures;
};

class MenuPreload {
 public:
  // Starts reading the package at packagePath: the entry the command line names (its first
  // argument, empty for none), else the first.
  MenuPreload(std::filesystem::path packagePath, std::string firstArgument);
  ~MenuPreload();
  MenuPreload(const MenuPreload&) = delete;
  MenuPreload& operator=(const MenuPreload&) = delete;

  // Whether the start menu, once read, shows the time or the date (waits for its objects).
  bool ShowsClock();
  // Whether the menu has not been taken yet.
  bool Pending() const { return !taken_; }
  // The menu read for entry name of packagePath, waiting for its objects and records; only
  // once. Nothing when it was read for another file or entry, or when anything on the way
  // failed or asks for a message: the window then reads the menu itself, with its messages.
  std::optional<PreloadedMenu> Take(const std::filesystem::path& packagePath,
                                    const std::string& name);

 private:
  struct Result {
    std::string name;
    std::optional<PreloadedMenu> menu;
  };
  void Read(const std::string& firstArgument);
  Result& Structure();

  std::filesystem::path packagePath_;
  std::promise<Result> structurePromise_;
  std::promise<std::vector<InflatedFrame>> picturesPromise_;
  std::future<Result> structure_;
  std::optional<Result> result_;  // the structure, once waited for
  std::future<std::vector<InflatedFrame>> pictures_;
  bool taken_ = false;
  std::thread worker_;
};

}  // namespace corvale::player
