#include "editor/document/menufiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace corvale::editor {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string WithSlash(std::string_view folder) {
  std::string result(folder);
  if (!result.empty() && result.back() != '/') result += '/';
  return result;
}

// A file list box's order: alphabetical without regard to case.
bool ListOrder(const std::string& a, const std::string& b) {
  const std::string la = Lower(a);
  const std::string lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

void Tell(core::MenuStream& stream, std::string_view text) {
  stream.prompter().ShowMessageBox(text, core::MessageKind::Information, core::MessageButtons::Ok,
                                   kEditorCaption);
}

// Writes the slot to folder + fileName in normal mode.
SaveResult WriteSlot(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks) {
  core::MenuWriterHooks writer;
  writer.showSavingWindow = hooks.showSavingWindow;
  writer.setSavingText = hooks.setSavingText;
  writer.setBusyCursor = hooks.setBusyCursor;
  // The writer's caption mixes the host file name with the title's Windows-1252 bytes.
  writer.setTabCaption = [&slot, &hooks](std::string_view) {
    slot.tabCaption = SavedMenuCaption(slot.fileName, slot.menu.title);
    if (hooks.captionChanged) hooks.captionChanged(slot);
  };
  writer.markSaved = [&slot] {
    slot.modified = false;
    slot.savedBefore = true;
  };
  if (core::WriteMenuFile(stream, slot.menu, core::MenuWriteOptions{}, slot.folder, slot.fileName,
                          writer)) {
    return SaveResult::Saved;
  }
  Tell(stream, kSaveProblemMessage);
  return SaveResult::Failed;
}

}  // namespace

std::string MenuNotFoundMessage(std::string_view name) {
  return "The menu \"" + std::string(name) + "\" could no be found.";
}

std::string ListedMenuMissingMessage(std::string_view path) {
  return kListedMenuMissingMessage + std::string(path);
}

FolderAndName SplitMenuPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string SaveAsFileName(std::string_view chosen) {
  if (chosen.size() >= 4 && chosen.substr(chosen.size() - 4) == kMenuExtension) {
    return std::string(chosen);
  }
  FolderAndName parts = SplitMenuPath(chosen);
  const std::size_t dot = parts.name.find('.');
  if (dot != std::string::npos) parts.name.erase(dot);
  return parts.folder + parts.name + kMenuExtension;
}

bool IsMenuFileName(std::string_view fileName) {
  return fileName.size() >= 4 && Lower(fileName.substr(fileName.size() - 4)) == kMenuExtension;
}

MenuList ListMenus(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Hidden files are not listed, as a file list box shows only normal files.
    if (name.empty() || name.front() == '.' || !IsMenuFileName(name)) continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), ListOrder);
  MenuList list;
  const std::string base = WithSlash(folder);
  const std::size_t shown = std::min(names.size(), static_cast<std::size_t>(kMenuListItems));
  for (std::size_t i = 0; i < shown; ++i) list.items.push_back({names[i], base + names[i]});
  return list;
}

DocumentSlot* OpenMenuFile(DocumentTable& table, std::string_view folder, std::string_view name,
                           core::MenuStream& stream, const DocumentHooks& hooks) {
  if (table.Full()) {
    Tell(stream, kTooManyMenusMessage);
    return nullptr;
  }
  const std::string base = WithSlash(folder);
  // The reader hands out the slot once the head is good; the menu moves into it when read.
  core::TZVMenu menu;
  DocumentSlot* slot = nullptr;
  core::MenuReaderHooks reader;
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
  const bool read = core::ReadMenuFile(stream, menu, name, base, false, reader);
  if (slot == nullptr) return nullptr;
  if (!read) {
    table.CloseSlot(slot->number);
    if (hooks.slotClosed) hooks.slotClosed(*slot);
    return nullptr;
  }
  slot->menu = std::move(menu);
  slot->tabCaption = SavedMenuCaption(slot->fileName, slot->menu.title);
  slot->modified = false;
  slot->undoCount = 0;
  slot->redoCount = 0;
  if (hooks.captionChanged) hooks.captionChanged(*slot);
  return slot;
}

SaveResult SaveMenu(DocumentSlot& slot, core::MenuStream& stream, const DocumentHooks& hooks) {
  if (!IsMenuFileName(slot.fileName)) return SaveResult::NeedsName;
  return WriteSlot(slot, stream, hooks);
}

SaveResult SaveMenuAs(DocumentSlot& slot, std::string_view chosen, core::MenuStream& stream,
                      const DocumentHooks& hooks) {
  const std::string path = SaveAsFileName(chosen);
  // The file dialog asked about the name it was given; a menu that the ".mnu" rule now names
  // is not replaced without asking.
  std::error_code ec;
  if (path != chosen && std::filesystem::exists(path, ec) &&
      stream.prompter().ShowMessageBox(core::kOverwriteQuestion, core::MessageKind::Confirmation,
                                       core::MessageButtons::YesNoCancel,
                                       kEditorCaption) != core::MessageAnswer::Yes) {
    return SaveResult::Cancelled;
  }
  const FolderAndName parts = SplitMenuPath(path);
  slot.fileName = parts.name;
  slot.folder = WithSlash(parts.folder);
  return WriteSlot(slot, stream, hooks);
}

SaveResult SaveOrSaveAs(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                        const DocumentHooks& hooks) {
  if (slot.savedBefore) {
    const SaveResult result = SaveMenu(slot, stream, hooks);
    if (result != SaveResult::NeedsName) return result;
  }
  const std::optional<std::string> chosen = askName ? askName(slot) : std::nullopt;
  if (!chosen) return SaveResult::Cancelled;
  return SaveMenuAs(slot, *chosen, stream, hooks);
}

void SaveAllMenus(DocumentTable& table, core::MenuStream& stream, const AskSaveName& askName,
                  const std::function<void(DocumentSlot& slot)>& activate,
                  const DocumentHooks& hooks) {
  for (int number : table.OpenSlotNumbers()) {
    DocumentSlot* slot = table.OpenSlot(number);
    if (slot == nullptr || !slot->modified) continue;
    if (activate) activate(*slot);
    SaveOrSaveAs(*slot, stream, askName, hooks);
  }
}

bool ConfirmClose(DocumentSlot& slot, core::MenuStream& stream, const AskSaveName& askName,
                  const DocumentHooks& hooks) {
  if (!slot.modified) return true;
  const core::MessageAnswer answer = stream.prompter().ShowMessageBox(
      kSaveChangesQuestion + slot.fileName, core::MessageKind::Warning,
      core::MessageButtons::YesNoCancel, kEditorCaption);
  if (answer == core::MessageAnswer::Cancel) return false;
  // The menu is closed all the same when the save is cancelled or fails.
  if (answer == core::MessageAnswer::Yes) SaveOrSaveAs(slot, stream, askName, hooks);
  return true;
}

}  // namespace corvale::editor
