#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/menufile.h"
#include "core/foundation/fieldio.h"
#include "editor/document/documentslot.h"

// The editor's file commands around the menu-file reader and writer: naming, the menu list of
// the File menu, opening a menu into a new slot, saving a slot, and the save-before-close rules.
namespace corvale::editor {

inline constexpr const char* kMenuExtension = ".mnu";
inline constexpr int kMenuListItems = 20;
inline constexpr const char* kNoMenusFound = "No menus found";
inline constexpr const char* kSaveProblemMessage = "A problem occured when saving the menu.";
inline constexpr const char* kListedMenuMissingMessage =
    "The following menu could no be found:\r\r";
inline constexpr const char* kSaveChangesQuestion = "Do you want to save the changes you made to ";
inline constexpr const char* kLoadingMenu = "Loading Menu...";
inline constexpr const char* kSettingsLoaded = "Settings Loaded.";
inline constexpr const char* kChangedOnDiskQuestion =
    "The menu file was changed outside the editor since you opened it. Replace it?";

// Opening a file with more objects than the editor admits: how many were left out.
std::string ObjectsDroppedMessage(int fileObjects, int dropped);
// Save Menu on such a menu: Yes replaces the file all the same, No goes to Save As.
std::string ObjectsDroppedSaveQuestion(int fileObjects, int dropped);
// Offered when the editor comes to the front and an unmodified menu's file has changed.
std::string ReloadChangedQuestion(std::string_view path);

// The file's stamp now (exists false when it cannot be looked at).
FileStamp ReadFileStamp(const std::string& path);
// A hash of the file's bytes (0 when it cannot be read).
std::uint64_t HashFileContent(const std::string& path);
// True when the slot's menu file exists and its bytes are no longer those the editor read or
// saved.
bool ChangedOnDisk(const DocumentSlot& slot);

// "The menu \"name\" could no be found."
std::string MenuNotFoundMessage(std::string_view name);
// "The following menu could no be found:\r\r" + path
std::string ListedMenuMissingMessage(std::string_view path);

// A full path split at its last '/': folder (with the '/'; empty when there is none) and name.
struct FolderAndName {
  std::string folder;
  std::string name;
};
FolderAndName SplitMenuPath(std::string_view path);

// Save As: a chosen full name that does not end exactly in ".mnu" loses the extension of its
// file-name part (from the first '.' of that part) and gets ".mnu".
std::string SaveAsFileName(std::string_view chosen);
// Save: true when the last four characters, lower-cased, are ".mnu".
bool IsMenuFileName(std::string_view fileName);

// The File menu's list: the ".mnu" files (any case) of a folder in a file list box's order,
// at most 20.
struct MenuListItem {
  std::string name;  // caption
  std::string path;  // folder + name
};
struct MenuList {
  std::vector<MenuListItem> items;  // empty: one disabled "No menus found" item
};
MenuList ListMenus(const std::string& folder);

// What the window layer does around a read or a write; every hook may be left empty.
struct DocumentHooks {
  // A slot was handed out for a menu being read: build its page and canvas. The slot's menu is
  // filled in when OpenMenuFile returns; show it then.
  std::function<void(DocumentSlot& slot)> slotCreated;
  // The read failed after the slot was handed out: the slot is closed; free its page.
  std::function<void(DocumentSlot& slot)> slotClosed;
  // The slot's tab caption changed (slot.tabCaption holds it).
  std::function<void(DocumentSlot& slot)> captionChanged;
  // Status box of saving: shown, text with the time after which it closes, hour-glass cursor.
  std::function<void()> showSavingWindow;
  std::function<void(std::string_view text, int closeAfterMs)> setSavingText;
  std::function<void(bool busy)> setBusyCursor;
  // A placed shape of a snapshot is drawn again from its values (core::RenderShape when empty).
  std::function<void(core::TZVButton& shape)> renderShape;
  // Pictures of a converted version 6 or 7 menu.
  std::function<void(core::TZVMenu& menu)> renderConverted;
};

// Reads folder + name into a new slot (normal mode). The reader reports its own failures; the
// 101st menu of a run gets kTooManyMenusMessage. On success the slot is savedBefore, not
// modified, with fileName, folder and tab caption set; nullptr when nothing was opened.
DocumentSlot* OpenMenuFile(DocumentTable& table, std::string_view folder, std::string_view name,
                           core::MenuStream& stream, const DocumentHooks& hooks = {});

enum class SaveResult {
  Saved,
  Failed,     // the author was told kSaveProblemMessage; the slot stays modified
  NeedsName,  // Save on a menu that has no menu file name yet: the caller runs Save As
  Cancelled,  // Save As dialog cancelled: nothing happened
};

// Reads the slot's menu file again into the same slot (an unmodified menu changed by another
// program). False when it could not be read: the slot keeps the menu it had.
bool ReloadMenuFile(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks = {});

// Save Menu: writes folder + fileName when IsMenuFileName(fileName), else NeedsName. A menu
// opened without some of its file's objects asks first (No: NeedsName, so Save As follows); a
// file changed by another program since it was read is replaced only after kChangedOnDiskQuestion
// (No: NeedsName, so Save As follows; the file stays as the other program left it).
SaveResult SaveMenu(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks = {});
// Save Menu As with the full name chosen in the dialog: renames the slot (SaveAsFileName) and
// writes it. The new folder is slot.folder (the caller's menuFolder and menu list follow it).
SaveResult SaveMenuAs(DocumentSlot& slot, std::string_view chosen, core::MenuStream& stream,
                      const DocumentHooks& hooks = {});

// The Save As dialog for the slot (its fileName is the name to propose): the chosen full name,
// or nothing when cancelled.
using AskSaveName = std::function<std::optional<std::string>(DocumentSlot& slot)>;

// Save Menu when savedBefore, else Save Menu As through askName.
SaveResult SaveOrSaveAs(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                        const DocumentHooks& hooks = {});

// Save All: every open, modified slot in slot order through SaveOrSaveAs. activate (may be
// empty) makes a slot the current one before it is saved.
void SaveAllMenus(DocumentTable& table, core::MenuStream& stream, const AskSaveName& askName,
                  const std::function<void(DocumentSlot& slot)>& activate,
                  const DocumentHooks& hooks = {});

// Close Menu's question for a modified slot: "Do you want to save the changes you made to " +
// fileName (Yes, No, Cancel); Yes saves (SaveOrSaveAs). False for Cancel and for a save that was
// cancelled or failed: the slot stays open. An unmodified slot is not asked about.
bool ConfirmClose(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                  const DocumentHooks& hooks = {});

}  // namespace corvale::editor
