#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/formats/newmenu.h"

// The editor's open menus: a fixed table of 100 document slots for one run of the program.
namespace corvale::editor {

// Caption of every message box the editor shows.
inline constexpr const char* kEditorCaption = "Autorun Corvale Menu Editor";

inline constexpr int kMaxDocumentSlots = 100;
inline constexpr const char* kTooManyMenusMessage =
    "You can have at most 100 menus open during one session of the editor. Please save your "
    "work and restart the editor to open more.";

// A new menu's background size, accessory area and clock labels (core, shared with the tool).
using core::kNewAccessoryArea;
using core::kNewDateLabelPos;
using core::kNewMenuHeight;
using core::kNewMenuWidth;
using core::kNewTimeLabelPos;

// Special values of selectedObject besides 1..200.
inline constexpr int kNothingSelected = -1;

// What identifies the version of a menu file on disk: a save by anyone (the writer renames a
// fresh file over the old one) changes at least one of these. A change of permissions does too,
// so a changed stamp is confirmed by the file's bytes.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// One open (or closed) menu and the editor's state around it.
struct DocumentSlot {
  int number = 0;  // 1..100: tab tag, the three digits in control and undo-file names
  core::TZVMenu menu;
  std::string fileName;    // without folder; "Menu " + number until the menu has a file
  std::string folder;      // host folder of the file, always ending in '/'
  std::string tabCaption;  // "Menu " + number; after a read or save: name + " (" + title + ")"
  bool savedBefore = false;
  bool modified = true;
  bool closed = false;
  int selectedObject = kNothingSelected;
  int undoCount = 0;
  int redoCount = 0;
  // A frame may have changed since the last snapshot (undo writes its redo file with the
  // frames then).
  bool picturesChanged = false;
  // Objects of the file beyond the editor's 200 that were not opened; saving over the file
  // would lose them.
  int objectsDropped = 0;
  int fileObjectCount = 0;
  // The menu file as it was when read or last saved; another program's save changes it.
  FileStamp diskStamp;
  std::uint64_t diskContent = 0;  // hash of its bytes
  // A changed file the author chose not to reload: not offered again until it changes again.
  FileStamp reloadDeclined;

  std::string Path() const { return folder + fileName; }
};

// Sets up a slot's state as a new menu has it (everything but the rendered default text image).
void InitNewSlot(DocumentSlot& slot, int number);

// Renders the menu's defaultMenuText into defaultMenuImage (40 x 40 on black). Uses the rich
// text renderer: a QGuiApplication must exist.
void RenderDefaultMenuImage(core::TZVMenu& menu);

// Gives the menu the plain kNewMenuWidth x kNewMenuHeight background a new menu starts with.
void GivePlainBackground(core::TZVMenu& menu);

// "Menu 7", the name and tab caption of a new menu in slot 7.
std::string NewMenuName(int number);
// fileName + " (" + title + ")", the tab caption of a menu that was read or saved, in UTF-8
// (the title is Windows-1252, as the menu stores it).
std::string SavedMenuCaption(const std::string& fileName, const std::string& title);

// The 100 slots of one run. Numbers are handed out in order and never reused; slot objects
// stay at the same address for the whole run.
class DocumentTable {
 public:
  // The next slot set up as a new menu, or nullptr when all 100 have been handed out
  // (the caller shows kTooManyMenusMessage).
  DocumentSlot* CreateSlot();
  // Slot 1..SlotsUsed(), open or closed; nullptr for any other number.
  DocumentSlot* Slot(int number);
  const DocumentSlot* Slot(int number) const;
  // The slot when it exists and is open.
  DocumentSlot* OpenSlot(int number);
  // Marks the slot closed and frees its menu's pictures; the number is not handed out again.
  // Closing a menu also removes its snapshots (UndoStore::DeleteUndoFiles), which the caller
  // does.
  void CloseSlot(int number);
  int SlotsUsed() const { return static_cast<int>(slots_.size()); }
  bool Full() const { return SlotsUsed() >= kMaxDocumentSlots; }
  // Numbers of the open slots in slot order.
  std::vector<int> OpenSlotNumbers() const;

 private:
  std::vector<std::unique_ptr<DocumentSlot>> slots_;
};

}  // namespace corvale::editor
