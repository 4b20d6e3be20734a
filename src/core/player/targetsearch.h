#pragma once

#include <string>
#include <string_view>

#include "core/player/drivemap.h"

// The disc search for a command's target file that is missing where the command says.
namespace corvale::core {

// What a folder walk reports to the window and asks of it. The player's window implements it
// with the search window TfrmSearchCls and its Cancel button; tests script it.
class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // A walk starts: clear the cancel flag.
  virtual void BeginWalk() {}
  // Tested before each folder; true stops the walk.
  virtual bool SearchCancelled() { return false; }
  // Window mode only: called for the folder with index 20 (the 21st), where the search window
  // is created and shown, and for every later folder, before it is listed (lblDir).
  virtual void ShowSearchFolder(int index, std::string_view windowsFolder) {
    (void)index;
    (void)windowsFolder;
  }
  // Before each folder is listed: let pending events (the Cancel button) run.
  virtual void PumpMessages() {}
  // The walk ended in any way: destroy the search window if it was shown.
  virtual void EndWalk(bool searchWindowShown) { (void)searchWindowShown; }
};

// What WalkFolders returns when the name was found nowhere.
inline constexpr std::string_view kNotFound = "-1";

// Breadth-first walk from start (Windows form, ending in "\"), for an entry whose name equals
// name without regard to case (a folder of that name counts too). Entries whose name begins
// with ".", whose full path contains "\\", or whose name has no Windows-1252 form are skipped;
// linked folders are not entered (no loops). Returns folder + entry name as written on the disc,
// kNotFound, or the bare name when the observer cancelled.
std::string WalkFolders(std::string_view name, std::string_view start, bool window,
                        const DriveTable& drives, SearchObserver& observer);

// The five stages for a missing target (Windows form): sourceFolder + name; the target's folder
// tails on the source drive; the target's own folder and its parents; a walk from sourceFolder;
// a walk (with the window) from the source drive's root. name is the lowercased file name.
// Candidates of stages 1-3 that contain "\\" are skipped; they count only as files that are
// not hidden. Returns the first hit, the bare name when a walk was cancelled, or the target
// unchanged. Relative targets are looked up against workingFolder (host).
std::string SearchForTarget(std::string_view target, std::string_view sourceFolder,
                            const DriveTable& drives, SearchObserver& observer,
                            const std::filesystem::path& workingFolder = {});

}  // namespace corvale::core
