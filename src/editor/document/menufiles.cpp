/*
 * Lists, opens, reloads, saves and closes menu files for the editor's document slots. Opening
 * reads a file into a new slot from DocumentTable and records a stat stamp and an FNV-1a hash of
 * the file taken before the read. ChangedOnDisk compares both against the file as it is now, so a
 * save can warn before it replaces another program's version. Saves go from SaveOrSaveAs to
 * SaveMenu or SaveMenuAs and end in WriteSlot, which refreshes the stamp, hash and caption once
 * the write succeeds. Questions and errors are shown through the stream's prompter under
 * kEditorCaption.
 */
#include "editor/document/menufiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace corvale::editor {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string WithSlash(std::string_view folder) {
  std::string result(folder);
  // An empty folder stays empty, so a bare file name stays relative rather than becoming rooted at
  // "/".
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

// A file list box's order: alphabetical without regard to case.
bool ListOrder(const std::string& a, const std::string& b) {
  const std::string la = Lower(a);
  const std::string lb = Lower(b);
  // Equal names after folding are ordered by their bytes, so "A.mnu" comes before "a.mnu" and the
  // order stays strict.
  return la != lb ? la < lb : a < b;
}

void Tell(core::MenuStream& stream, std::string_view text) {
  stream.prompter().ShowMessageBox(text, core::MessageKind::Information, core::MessageButtons::Ok,
                                   kEditorCaption);
}

core::MessageAnswer AskWarning(core::MenuStream& stream, std::string_view text,
                               core::MessageButtons buttons) {
  return stream.prompter().ShowMessageBox(text, core::MessageKind::Warning, buttons,
                                          kEditorCaption);
}

// Temporary files of saves that were killed, beside the menu (and beside the file a link names,
// where the writer puts them).
void RemoveLeftoverSaveFiles(const std::string& path) {
  core::RemoveStaleSaveFiles(path);
  std::error_code ec;
  // symlink_status does not follow the link; canonical resolves it to the real file, whose folder
  // gets the same cleanup when resolving succeeds.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (!ec) core::RemoveStaleSaveFiles(target);
  }
}

// Writes the slot to folder + fileName in normal mode.
SaveResult WriteSlot(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks) {
  core::MenuWriterHooks writer;
  writer.showSavingWindow = hooks.showSavingWindow;
  writer.setSavingText = hooks.setSavingText;
  writer.setBusyCursor = hooks.setBusyCursor;
  // The writer's caption mixes the host file name with the title's Windows-1252 bytes.
  writer.setTabCaption = [&slot, &hooks](std::string_view) {
    // The caption is rebuilt from the slot, so the text the writer passes in is ignored.
    slot.tabCaption = SavedMenuCaption(slot.fileName, slot.menu.title);
    if (hooks.captionChanged) hooks.captionChanged(slot);
  };
  writer.markSaved = [&slot] {
    slot.modified = false;
    slot.savedBefore = true;
  };
  // Cleared first, so the message below cannot carry the reason of an earlier failure.
  stream.ClearLastError();
  if (core::WriteMenuFile(stream, slot.menu, core::MenuWriteOptions{}, slot.folder, slot.fileName,
                          writer)) {
    // The file now holds every object the editor has, in the version just written.
    slot.objectsDropped = 0;
    slot.fileObjectCount = slot.menu.objectCount;
    // The stamp and hash are taken after the write, so this save is not later seen as a change
    // made outside the editor; a declined reload no longer applies to the new file.
    slot.diskStamp = ReadFileStamp(slot.Path());
    slot.diskContent = HashFileContent(slot.Path());
    slot.reloadDeclined = {};
    return SaveResult::Saved;
  }
  // The system's reason (a full disk, no permission) goes with the message.
  const std::string cause = stream.LastError();
  Tell(stream, cause.empty() ? std::string(kSaveProblemMessage)
                             : std::string(kSaveProblemMessage) + "\r\r" + cause);
  return SaveResult::Failed;
}

}  // namespace

// For example, a file of 250 objects of which 50 were dropped reads "The menu file holds 250
// objects, … The last 50 objects were not opened."
std::string ObjectsDroppedMessage(int fileObjects, int dropped) {
  return "The menu file holds " + std::to_string(fileObjects) + " objects, but the editor can " +
         "work with " + std::to_string(core::kMaxEditorObjects) + " at most. The last " +
         std::to_string(dropped) + " objects were not opened.";
}

std::string ObjectsDroppedSaveQuestion(int fileObjects, int dropped) {
  return "This menu was opened without the last " + std::to_string(dropped) + " of the " +
         std::to_string(fileObjects) + " objects in its file. Saving it under its own name " +
         "loses them.\r\rReplace the file anyway? Choose No to save the menu under another name.";
}

std::string ReloadChangedQuestion(std::string_view path) {
  return "The menu file " + std::string(path) +
         " was changed outside the editor. You have not changed this menu since it was opened." +
         "\r\rDo you want to reload it from the file?";
}

FileStamp ReadFileStamp(const std::string& path) {
  struct stat info {};
  FileStamp stamp;
  // A failed stat returns the default stamp with exists false and every other field zero.
  if (::stat(path.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  // POSIX seconds and nanoseconds are merged into one count; tv_sec 2 with tv_nsec 5 gives
  // 2000000005.
  stamp.modifiedNs =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.changedNs =
      static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
  return stamp;
}

std::uint64_t HashFileContent(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // An unreadable file hashes to 0; an empty file keeps the starting value.
  if (file == nullptr) return 0;
  // FNV-1a: enough to tell one save of a menu from another.
  std::uint64_t hash = 14695981039346656037ull;
  // The file is read in blocks of 65536 bytes, so large menus are not loaded whole.
  std::vector<unsigned char> block(std::size_t{1} << 16);
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    for (std::size_t i = 0; i < got; ++i) hash = (hash ^ block[i]) * 1099511628211ull;
  }
  std::fclose(file);
  return hash;
}

bool ChangedOnDisk(const DocumentSlot& slot) {
  // A menu that was never read or saved, or whose file was missing when last stamped, is never
  // reported as changed.
  if (!slot.savedBefore || !slot.diskStamp.exists) return false;
  const FileStamp now = ReadFileStamp(slot.Path());
  // A missing file or an unchanged stamp ends the check without reading the file.
  if (!now.exists || now == slot.diskStamp) return false;
  // A changed stamp with the same bytes, for example after a chmod, does not count as a change.
  return HashFileContent(slot.Path()) != slot.diskContent;
}

std::string MenuNotFoundMessage(std::string_view name) {
  return "The menu \"" + std::string(name) + "\" could no be found.";
}

std::string ListedMenuMissingMessage(std::string_view path) {
  return kListedMenuMissingMessage + std::string(path);
}

FolderAndName SplitMenuPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // For example, "/m/a.mnu" gives {"/m/", "a.mnu"} and "a.mnu" gives {"", "a.mnu"}.
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string SaveAsFileName(std::string_view chosen) {
  // Only an exact, case-sensitive match of kMenuExtension at the end keeps the name unchanged.
  if (chosen.size() >= 4 && chosen.substr(chosen.size() - 4) == kMenuExtension) {
    return std::string(chosen);
  }
  FolderAndName parts = SplitMenuPath(chosen);
  const std::size_t dot = parts.name.find('.');
  // The name is cut from its first dot, after the split so dots in folder names stay;
  // "dir/x.v2.txt" becomes "dir/x" + kMenuExtension.
  if (dot != std::string::npos) parts.name.erase(dot);
  return parts.folder + parts.name + kMenuExtension;
}

bool IsMenuFileName(std::string_view fileName) {
  // The last four bytes are compared after lowering their case.
  return fileName.size() >= 4 && Lower(fileName.substr(fileName.size() - 4)) == kMenuExtension;
}

MenuList ListMenus(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form never throws: a missing or unreadable folder, or an error while iterating,
  // simply ends the list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Hidden files are not listed, as a file list box shows only normal files.
    if (name.empty() || name.front() == '.' || !IsMenuFileName(name)) continue;
    std::error_code typeError;
    // If the type cannot be read, the entry is treated as a file and listed.
    if (it->is_directory(typeError)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ListOrder);
  MenuList list;
  const std::string base = WithSlash(folder);
  // Names are sorted before the cut, so only the first kMenuListItems names in that order are
  // kept.
  const std::size_t shown = std::min(names.size(), static_cast<std::size_t>(kMenuListItems));
  for (std::size_t i = 0; i < shown; ++i) list.items.push_back({names[i], base + names[i]});
  return list;
}

DocumentSlot* OpenMenuFile(DocumentTable& table, std::string_view folder, std::string_view name,
                           core::MenuStream& stream, const DocumentHooks& hooks) {
  // Checked before reading so that a full table costs no read; CreateSlot below can still return
  // nullptr.
  if (table.Full()) {
    Tell(stream, kTooManyMenusMessage);
    return nullptr;
  }
  const std::string base = WithSlash(folder);
  RemoveLeftoverSaveFiles(base + std::string(name));
  // Taken before reading: a change made while the file is read shows as a change later.
  const FileStamp stamp = ReadFileStamp(base + std::string(name));
  const std::uint64_t content = HashFileContent(base + std::string(name));
  // The reader hands out the slot once the head is good; the menu moves into it when read.
  core::TZVMenu menu;
  DocumentSlot* slot = nullptr;
  core::MenuReaderHooks reader;
  // A slot is taken only when the reader reaches openDocument; a file rejected before that uses no
  // slot number.
  reader.openDocument = [&](std::string_view, std::string_view) {
    slot = table.CreateSlot();
    if (slot == nullptr) return;
    slot->folder = base;
    slot->fileName = std::string(name);
    slot->savedBefore = true;
    if (hooks.slotCreated) hooks.slotCreated(*slot);
  };
  reader.renderShape = hooks.renderShape;
  reader.renderConverted = hooks.renderConverted;
  core::MenuReadReport report;
  const bool read = core::ReadMenuFile(stream, menu, name, base, false, reader, &report);
  // No slot means the head was rejected or the table was full.
  if (slot == nullptr) return nullptr;
  if (!read) {
    // A read that fails after the slot was created closes the slot; its number is used up.
    table.CloseSlot(slot->number);
    if (hooks.slotClosed) hooks.slotClosed(*slot);
    return nullptr;
  }
  // The menu is moved in only after a complete read, so the slot never holds a half-read menu.
  slot->menu = std::move(menu);
  slot->tabCaption = SavedMenuCaption(slot->fileName, slot->menu.title);
  slot->modified = false;
  slot->undoCount = 0;
  slot->redoCount = 0;
  slot->diskStamp = stamp;
  slot->diskContent = content;
  // Kept so that SaveMenu can warn before a save replaces the file and loses the objects that were
  // not opened.
  slot->objectsDropped = report.objectsDropped;
  slot->fileObjectCount = report.header.objectCount;
  if (report.objectsDropped > 0) {
    stream.prompter().ShowMessageBox(
        ObjectsDroppedMessage(report.header.objectCount, report.objectsDropped),
        core::MessageKind::Warning, core::MessageButtons::Ok, kEditorCaption);
  }
  if (hooks.captionChanged) hooks.captionChanged(*slot);
  return slot;
}

// No openDocument hook is set, so no slot is created; a failed read leaves the slot exactly as it
// was.
bool ReloadMenuFile(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks) {
  const std::string path = slot.Path();
  RemoveLeftoverSaveFiles(path);
  const FileStamp stamp = ReadFileStamp(path);
  const std::uint64_t content = HashFileContent(path);
  core::TZVMenu menu;
  core::MenuReaderHooks reader;
  reader.renderShape = hooks.renderShape;
  reader.renderConverted = hooks.renderConverted;
  core::MenuReadReport report;
  if (!core::ReadMenuFile(stream, menu, slot.fileName, slot.folder, false, reader, &report)) {
    return false;
  }
  slot.menu = std::move(menu);
  slot.tabCaption = SavedMenuCaption(slot.fileName, slot.menu.title);
  slot.modified = false;
  // The reloaded menu may hold different objects, so the old selection is dropped.
  slot.selectedObject = kNothingSelected;
  slot.diskStamp = stamp;
  slot.diskContent = content;
  slot.reloadDeclined = {};
  slot.objectsDropped = report.objectsDropped;
  slot.fileObjectCount = report.header.objectCount;
  if (report.objectsDropped > 0) {
    stream.prompter().ShowMessageBox(
        ObjectsDroppedMessage(report.header.objectCount, report.objectsDropped),
        core::MessageKind::Warning, core::MessageButtons::Ok, kEditorCaption);
  }
  if (hooks.captionChanged) hooks.captionChanged(slot);
  return true;
}

SaveResult SaveMenu(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks) {
  // A name without the menu extension, such as a new menu's "Menu 3", sends the caller to Save As.
  if (!IsMenuFileName(slot.fileName)) return SaveResult::NeedsName;
  if (slot.objectsDropped > 0) {
    const core::MessageAnswer answer =
        AskWarning(stream, ObjectsDroppedSaveQuestion(slot.fileObjectCount, slot.objectsDropped),
                   core::MessageButtons::YesNoCancel);
    // Yes saves over the file; No asks for another name; Cancel or any other answer stops the
    // save.
    if (answer != core::MessageAnswer::Yes) {
      return answer == core::MessageAnswer::No ? SaveResult::NeedsName : SaveResult::Cancelled;
    }
  }
  // Another editor's save since this copy was read would be lost without a word; not replacing
  // it leads to Save As, so this copy can still be kept.
  if (ChangedOnDisk(slot) && AskWarning(stream, kChangedOnDiskQuestion,
                                        core::MessageButtons::YesNo) != core::MessageAnswer::Yes) {
    return SaveResult::NeedsName;
  }
  return WriteSlot(slot, stream, hooks);
}

SaveResult SaveMenuAs(DocumentSlot& slot, std::string_view chosen, core::MenuStream& stream,
                      const DocumentHooks& hooks) {
  const std::string path = SaveAsFileName(chosen);
  // The file dialog asked about the name it was given; a menu that the ".mnu" rule now names
  // is not replaced without asking.
  std::error_code ec;
  // The question is asked only when the ".mnu" rule changed the chosen name and that file exists;
  // any answer but Yes cancels the save.
  if (path != chosen && std::filesystem::exists(path, ec) &&
      stream.prompter().ShowMessageBox(core::kOverwriteQuestion, core::MessageKind::Confirmation,
                                       core::MessageButtons::YesNoCancel,
                                       kEditorCaption) != core::MessageAnswer::Yes) {
    return SaveResult::Cancelled;
  }
  const FolderAndName parts = SplitMenuPath(path);
  slot.fileName = parts.name;
  // The slot takes the new name before the write, even if the write then fails.
  slot.folder = WithSlash(parts.folder);
  return WriteSlot(slot, stream, hooks);
}

SaveResult SaveOrSaveAs(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                        const DocumentHooks& hooks) {
  // A menu that was never saved goes straight to asking for a name; NeedsName from SaveMenu falls
  // through to the same question.
  if (slot.savedBefore) {
    const SaveResult result = SaveMenu(slot, stream, hooks);
    if (result != SaveResult::NeedsName) return result;
  }
  // Without an askName callback, or when the author gives no name, the save is cancelled.
  const std::optional<std::string> chosen = askName ? askName(slot) : std::nullopt;
  if (!chosen) return SaveResult::Cancelled;
  return SaveMenuAs(slot, *chosen, stream, hooks);
}

void SaveAllMenus(DocumentTable& table, core::MenuStream& stream, const AskSaveName& askName,
                  const std::function<void(DocumentSlot& slot)>& activate,
                  const DocumentHooks& hooks) {
  // The numbers are taken once up front, and each slot is looked up again before it is saved.
  for (int number : table.OpenSlotNumbers()) {
    DocumentSlot* slot = table.OpenSlot(number);
    if (slot == nullptr || !slot->modified) continue;
    // The slot is activated before it is saved, so any question asked during the save belongs to
    // the menu on show.
    if (activate) activate(*slot);
    // Each result is ignored, so a failed or cancelled save does not stop the saves of the
    // remaining menus.
    SaveOrSaveAs(*slot, stream, askName, hooks);
  }
}

bool ConfirmClose(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                  const DocumentHooks& hooks) {
  // An unmodified menu closes without a question.
  if (!slot.modified) return true;
  const core::MessageAnswer answer = stream.prompter().ShowMessageBox(
      kSaveChangesQuestion + slot.fileName, core::MessageKind::Warning,
      core::MessageButtons::YesNoCancel, kEditorCaption);
  // Cancel keeps the menu open; No closes it without saving.
  if (answer == core::MessageAnswer::Cancel) return false;
  if (answer == core::MessageAnswer::No) return true;
  // A save that was cancelled or failed keeps the menu open: closing it would lose the changes
  // the author just asked to keep.
  return SaveOrSaveAs(slot, stream, askName, hooks) == SaveResult::Saved;
}

}  // namespace corvale::editor
