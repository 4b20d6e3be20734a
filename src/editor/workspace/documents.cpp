// The main window's document slots: pages, new, open, save, close, the menu list.
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "editor/canvas/menucanvas.h"
#include "editor/editing/canvaseditor.h"
#include "editor/workspace/commandtable.h"
#include "editor/workspace/tmdiform1cls.h"
#include "editor/workspace/workspacestate.h"
#include "richtext/menurerender.h"

namespace corvale::editor {
namespace {

// Ties the document table in the workspace state to the tab control. Each open slot gets one
// MenuCanvas page tagged with its slot number, and state_->currentSlot follows whichever page
// ShowPage finds current. New, open, save and close go through the editor-level document
// functions, which this window feeds with the callbacks from Hooks() and SaveNameAsker for
// captions, status notes, the busy cursor and save-name prompts. Opening or saving can move the
// settings' menu folder, after which RefreshMenuList rebuilds the File menu's list of menus in
// that folder. Window activation offers to reload files changed on disk, and exit and autorun
// building walk the slots asking about unsaved changes.
QString Caption(const std::string& text) { return QString::fromStdString(text); }

// A file name as a menu item shows it, "&" kept as it is.
QString MenuItemCaption(const std::string& name) {
  // Doubling each ampersand stops the action text from reading it as a mnemonic marker, so "A&B"
  // becomes "A&&B", which the menu draws as "A&B" instead of underlining B.
  return QString::fromStdString(name).replace('&', "&&");
}

}  // namespace

// The slot the window treats as current. AddPage, ActivateSlotPage, ShowPage and ExitWalk set
// state_->currentSlot, and the result can be null, so callers test it before use.
DocumentSlot* TMDIForm1Cls::CurrentDocument() {
  return state_->documents.OpenSlot(state_->currentSlot);
}

// Builds a fresh set of callbacks on each call. The lambdas capture this, so the hooks must not
// outlive the window.
DocumentHooks TMDIForm1Cls::Hooks() {
  DocumentHooks hooks;
  hooks.captionChanged = [this](DocumentSlot& slot) {
    // A slot whose page is not built yet has no canvas and no tab to rename, so it is skipped;
    // this is why OpenMenuFile sets the caption again after AddPage.
    if (MenuCanvas* canvas = CanvasOf(slot.number)) {
      PageControl1->setTabText(PageControl1->indexOf(canvas), Caption(slot.tabCaption));
    }
  };
  // Menus of the older formats carry no text pictures: they are drawn now from their texts.
  hooks.renderConverted = [](core::TZVMenu& menu) { richtext::RerenderMenu(menu); };
  hooks.showSavingWindow = [this] { env_.dialogs->ShowStatusNote(this, "Saving..."); };
  // The saving note and its text go through the dialog service, and closeAfterMs is passed on with
  // the text.
  hooks.setSavingText = [this](std::string_view text, int closeAfterMs) {
    env_.dialogs->SetStatusNote(std::string(text), closeAfterMs);
  };
  // Qt stacks override cursors, so each true must be paired with exactly one false, or the wait
  // cursor stays.
  hooks.setBusyCursor = [](bool busy) {
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  };
  return hooks;
}

// Makes the name prompt the document functions call for a slot that needs one. currentMenuName is
// set before the dialog opens, even if it is then cancelled. The dialog starts in the slot's own
// folder, or in the settings' menu folder when the slot has none. An empty answer yields nullopt.
// When chosenSlot is given, it ends up holding the number of the last slot that got a name; naming
// slot 3, for example, leaves *chosenSlot at 3.
AskSaveName TMDIForm1Cls::SaveNameAsker(int* chosenSlot) {
  return [this, chosenSlot](DocumentSlot& slot) -> std::optional<std::string> {
    state_->currentMenuName = slot.fileName;
    const std::string folder = slot.folder.empty() ? state_->settings.menuFolder : slot.folder;
    std::string name = env_.files->ChooseMenuToSave(this, folder, slot.fileName);
    if (name.empty()) return std::nullopt;
    if (chosenSlot != nullptr) *chosenSlot = slot.number;
    return name;
  };
}

// Takes a slot number after a save that may have named it. A missing slot, one never saved, or one
// without a folder leaves the menu folder and the list alone.
void TMDIForm1Cls::FollowSavedFolder(int number) {
  const DocumentSlot* slot = state_->documents.OpenSlot(number);
  // A menu saved under a new name makes its folder the one the menu list shows.
  if (slot == nullptr || !slot->savedBefore || slot->folder.empty()) return;
  state_->settings.menuFolder = slot->folder;
  RefreshMenuList();
}

// The canvas is parented to the tab control and also recorded in state_->canvases under the slot
// number. The "Tag" property carries the same number so ShowPage can map the current tab back to
// its slot. The new slot becomes currentSlot, but the tab is not made visible here; callers do
// that.
void TMDIForm1Cls::AddPage(DocumentSlot& slot) {
  auto* canvas = new MenuCanvas(slot.number, slot.menu, PageControl1);
  canvas->setProperty("Tag", slot.number);
  state_->canvases[slot.number] = canvas;
  connect(canvas, &MenuCanvas::hoverObjectChanged, this, &TMDIForm1Cls::ShowHoverCommand);
  canvasEditor_->AttachCanvas(*canvas);
  // The spare record's controls stand ready for the object being inserted or pasted.
  canvas->CreateObjectControls(kSpareObject);
  state_->currentSlot = slot.number;
  PageControl1->addTab(canvas, Caption(slot.tabCaption));
}

// Undoes AddPage in reverse order: detach from the editor, drop the map entry, take the tab out,
// then delete the widget. A slot with no canvas is ignored.
void TMDIForm1Cls::RemovePage(int slot) {
  const auto found = state_->canvases.find(slot);
  if (found == state_->canvases.end()) return;
  MenuCanvas* canvas = found->second;
  if (canvasEditor_ != nullptr) canvasEditor_->DetachCanvas(*canvas);
  state_->canvases.erase(found);
  // closingSlot is true only while removeTab runs, since that call can change the current tab and
  // emit the tab control's signal.
  state_->closingSlot = true;
  PageControl1->removeTab(PageControl1->indexOf(canvas));
  state_->closingSlot = false;
  delete canvas;
}

// currentSlot is set even when the slot has no canvas; a later ShowPage resets it from the visible
// tab.
void TMDIForm1Cls::ActivateSlotPage(int slot) {
  if (MenuCanvas* canvas = CanvasOf(slot)) PageControl1->setCurrentWidget(canvas);
  state_->currentSlot = slot;
}

// Returns false when the table is full (CreateSlot gives null) or the properties dialog is
// cancelled. True leaves the new menu as the visible, current page.
bool TMDIForm1Cls::CreateDocumentSlot(bool askProperties) {
  DocumentSlot* slot = state_->documents.CreateSlot();
  if (slot == nullptr) {
    Ask(kTooManyMenusMessage, core::MessageKind::Information, core::MessageButtons::Ok);
    return false;
  }
  RenderDefaultMenuImage(slot->menu);
  AddPage(*slot);
  CanvasOf(slot->number)->ShowMenu();
  // The tab added last is the new one, so with two pages already open it lands at index 2, which
  // is count() - 1.
  PageControl1->setCurrentIndex(PageControl1->count() - 1);
  env_.pumpMessages();
  ShowPage();
  if (askProperties && !MenuPropertiesCommand(true)) {
    // A new menu whose properties were cancelled is closed unsaved.
    state_->newMenuRequest = false;
    if (DocumentSlot* cancelled = CurrentDocument()) cancelled->modified = false;
    CloseSlot();
    return false;
  }
  state_->newMenuRequest = false;
  return true;
}

// Raises newMenuRequest for the span of CreateDocumentSlot, which lowers it again once the
// properties dialog has been answered.
void TMDIForm1Cls::NewMenu() {
  state_->newMenuRequest = true;
  CreateDocumentSlot(true);
}

bool TMDIForm1Cls::OpenMenuFile(const std::string& fileName, const std::string& folder) {
  // The file is named under the reader's first message; a full table is no fault of the file.
  const bool slash = folder.empty() || folder.back() == '/';
  // The folder and name are joined with one slash. "menus/" + "a" and "menus" + "a" both give
  // "menus/a", and an empty folder gives just "a".
  const std::string path =
      state_->documents.Full() ? std::string() : folder + (slash ? "" : "/") + fileName;
  // The callback given to Begin closes the status note. Finish follows the read whether or not it
  // succeeded.
  state_->openingMessages.Begin(path, [this] { env_.dialogs->CloseStatusNote(); });
  DocumentSlot* slot =
      editor::OpenMenuFile(state_->documents, folder, fileName, state_->stream, Hooks());
  state_->openingMessages.Finish();
  // A failed open builds no page, and ShowPage brings the current slot and command states back in
  // line with whatever tab is still showing.
  if (slot == nullptr) {
    ShowPage();
    return false;
  }
  // The page is built once, for the menu as read.
  AddPage(*slot);
  MenuCanvas* canvas = CanvasOf(slot->number);
  canvas->ShowMenu();
  // The caption is set again now that the tab exists, since captionChanged could not reach it
  // during the read.
  PageControl1->setTabText(PageControl1->indexOf(canvas), Caption(slot->tabCaption));
  PageControl1->setCurrentWidget(canvas);
  ShowPage();
  return true;
}

void TMDIForm1Cls::OpenMenu() {
  const std::string chosen = env_.files->ChooseMenuToOpen(this, state_->settings.menuFolder);
  if (chosen.empty()) return;
  OpenPath(chosen, OpenVia::OpenDialog);
}

// Shared by the open dialog, the start dialog and the File menu's list. via decides whether the
// loading note shows, which existence check applies and whether the menu folder follows the file.
// An OpenDialog choice in another folder makes that folder the menu folder and refreshes the list;
// a MenuList choice leaves both as they are.
bool TMDIForm1Cls::OpenPath(const std::string& path, OpenVia via) {
  const FolderAndName parts = SplitMenuPath(path);
  const bool note = via == OpenVia::StartDialog || via == OpenVia::OpenDialog;
  if (note) env_.dialogs->ShowStatusNote(this, kLoadingMenu);
  state_->currentMenuName = parts.name;
  std::error_code error;
  // The error_code overloads keep filesystem failures from throwing, and a failed check counts as
  // not found. The open dialog needs a regular file, while the start dialog skips both checks.
  if (via == OpenVia::OpenDialog && !std::filesystem::is_regular_file(path, error)) {
    // The status box would cover the message's OK button.
    env_.dialogs->CloseStatusNote();
    Ask(MenuNotFoundMessage(parts.name), core::MessageKind::Information, core::MessageButtons::Ok);
    return false;
  }
  // No status note shows for a MenuList open, so this message needs no CloseStatusNote first; the
  // check only asks that something exists at the path.
  if (via == OpenVia::MenuList && !std::filesystem::exists(path, error)) {
    Ask(ListedMenuMissingMessage(path), core::MessageKind::Information, core::MessageButtons::Ok);
    return false;
  }
  // A menu listed in the File menu is already in the listed folder.
  const bool followFolder = via != OpenVia::MenuList;
  if (followFolder) state_->settings.menuFolder = parts.folder;
  const bool opened = OpenMenuFile(parts.name, parts.folder);
  if (followFolder) RefreshMenuList();
  if (note) env_.dialogs->SetStatusNote(kSettingsLoaded, kLoadedNoteCloseAfter);
  return opened;
}

// Fills the kMenuListItems actions from the menu folder's listing, keeping menuListPaths in step
// so that item i opens menuListPaths[i]. Files beyond the item count are left out. With two files
// and five items, items 0 and 1 show the files, items 2 to 4 hide, and their paths are cleared.
// With no files, item 0 shows kNoMenusFound, disabled.
void TMDIForm1Cls::RefreshMenuList() {
  const MenuList list = ListMenus(state_->settings.menuFolder);
  for (int i = 0; i < kMenuListItems; ++i) {
    QAction* item = mnuMenuName[static_cast<std::size_t>(i)];
    std::string& path = state_->menuListPaths[static_cast<std::size_t>(i)];
    if (i < static_cast<int>(list.items.size())) {
      const MenuListItem& file = list.items[static_cast<std::size_t>(i)];
      item->setText(MenuItemCaption(file.name));
      // The data keeps the plain name, without the doubled ampersands of the caption.
      item->setData(QString::fromStdString(file.name));
      item->setVisible(true);
      item->setEnabled(true);
      path = file.path;
    } else if (i == 0) {
      item->setText(kNoMenusFound);
      item->setData(QString());
      item->setVisible(true);
      item->setEnabled(false);
      path.clear();
    } else {
      item->setVisible(false);
      path.clear();
    }
  }
}

// An index outside the list, or an item whose path RefreshMenuList cleared, does nothing.
void TMDIForm1Cls::OpenListedMenu(int item) {
  if (item < 0 || item >= kMenuListItems) return;
  const std::string path = state_->menuListPaths[static_cast<std::size_t>(item)];
  if (path.empty()) return;
  OpenPath(path, OpenVia::MenuList);
}

bool TMDIForm1Cls::SaveMenu() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return false;
  const SaveResult result = editor::SaveMenu(*slot, state_->stream, Hooks());
  // NeedsName hands over to SaveMenuAs, so a never-named menu gets the save dialog, and that
  // result becomes the return value.
  if (result == SaveResult::NeedsName) return SaveMenuAs();
  return result == SaveResult::Saved;
}

bool TMDIForm1Cls::SaveMenuAs() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return false;
  const std::optional<std::string> chosen = SaveNameAsker(nullptr)(*slot);
  if (!chosen) return false;
  const SaveResult result = editor::SaveMenuAs(*slot, *chosen, state_->stream, Hooks());
  // Read again after the save, because the name chosen in the dialog can differ from the one
  // before.
  state_->currentMenuName = slot->fileName;
  env_.pumpMessages();
  // Any outcome except Cancelled lets the folder follow, but FollowSavedFolder still requires
  // savedBefore.
  if (result != SaveResult::Cancelled) FollowSavedFolder(slot->number);
  return result == SaveResult::Saved;
}

// The slot's page is made current first because SaveMenu and SaveMenuAs act on CurrentDocument,
// not on number.
bool TMDIForm1Cls::SaveSlot(int number) {
  DocumentSlot* slot = state_->documents.OpenSlot(number);
  if (slot == nullptr) return false;
  ActivateSlotPage(number);
  return slot->savedBefore ? SaveMenu() : SaveMenuAs();
}

// editor::SaveAllMenus may switch pages through the callback it is given, so the page visible
// before is restored afterwards and ShowPage brings currentSlot back in line with it. renamed
// holds only the last slot given a new name, and only that slot's folder is followed.
void TMDIForm1Cls::SaveAllMenus() {
  QWidget* before = PageControl1->currentWidget();
  int renamed = 0;
  editor::SaveAllMenus(
      state_->documents, state_->stream, SaveNameAsker(&renamed),
      [this](DocumentSlot& slot) { ActivateSlotPage(slot.number); }, Hooks());
  if (before != nullptr) PageControl1->setCurrentWidget(before);
  ShowPage();
  if (renamed > 0) FollowSavedFolder(renamed);
}

// Close Menu's question, and Save Menu or Save Menu As for Yes; false for Cancel.
bool TMDIForm1Cls::ConfirmCloseCurrent() {
  // With no current document there is nothing to lose, so the answer is true.
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return true;
  int renamed = 0;
  const bool go = ConfirmClose(*slot, state_->stream, SaveNameAsker(&renamed), Hooks());
  // A save made in answer to the question may have named the menu, and its folder then becomes the
  // menu folder.
  if (renamed > 0) FollowSavedFolder(renamed);
  return go;
}

void TMDIForm1Cls::CloseMenu() {
  if (!ConfirmCloseCurrent()) return;
  CloseSlot();
}

// Closes the current slot without asking. Its undo files are deleted and its page removed before
// the table frees the slot, so the slot record still exists while they go. With nothing open, it
// only beeps.
void TMDIForm1Cls::CloseSlot() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr || PageControl1->count() == 0) {
    QApplication::beep();
    return;
  }
  const int number = slot->number;
  state_->undo.DeleteUndoFiles(*slot);
  // A remembered hover object belongs to the closing page; -1 makes the next hover count as new.
  if (state_->shownHoverObject > 0) state_->shownHoverObject = -1;
  RemovePage(number);
  state_->documents.CloseSlot(number);
  env_.pumpMessages();
  ShowPage();
}

void TMDIForm1Cls::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Asked once the activation has settled, not from inside it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !state_->offeringReloads) {
    // offeringReloads is tested again in OfferReloads, since the questions asked there can
    // reactivate the window and queue another call.
    QTimer::singleShot(0, this, &TMDIForm1Cls::OfferReloads);
  }
}

// For each open slot with no unsaved changes whose file changed on disk, shows its page and asks
// whether to reload it. A No is remembered as the file's stamp at that moment, so the same change
// is not asked about again, but a later change is. Does nothing before startup is done or while a
// round is already running.
void TMDIForm1Cls::OfferReloads() {
  if (!state_->startupDone || state_->offeringReloads) return;
  state_->offeringReloads = true;
  for (int number : state_->documents.OpenSlotNumbers()) {
    DocumentSlot* slot = state_->documents.OpenSlot(number);
    if (slot == nullptr || slot->modified || !ChangedOnDisk(*slot)) continue;
    const FileStamp now = ReadFileStamp(slot->Path());
    if (now == slot->reloadDeclined) continue;
    ActivateSlotPage(number);
    ShowPage();
    if (Ask(ReloadChangedQuestion(slot->Path()), core::MessageKind::Confirmation,
            core::MessageButtons::YesNo) != core::MessageAnswer::Yes) {
      slot->reloadDeclined = now;
      continue;
    }
    // Tab-order mode and the selection refer to the objects about to be replaced.
    SwitchTabOrderOff();
    canvasEditor_->ClearSelection(false, true);
    // The reader's messages name the file, as when it was opened.
    state_->openingMessages.Begin(slot->Path(), {});
    const bool reloaded = ReloadMenuFile(*slot, state_->stream, Hooks());
    state_->openingMessages.Finish();
    // When the reload fails, the undo files, canvas and caption stay as they were.
    if (!reloaded) continue;
    // The snapshots belong to the menu as it was before.
    state_->undo.DeleteUndoFiles(*slot);
    if (MenuCanvas* canvas = CanvasOf(number)) {
      canvas->ShowMenu();
      PageControl1->setTabText(PageControl1->indexOf(canvas), Caption(slot->tabCaption));
    }
    ShowPage();
  }
  state_->offeringReloads = false;
}

// Brings the state in line with the visible tab: currentSlot comes from the page's "Tag", the
// commands are enabled, and the indicators are refreshed. With no page, currentSlot becomes 0 and
// the document commands switch off.
void TMDIForm1Cls::ShowPage() {
  QWidget* page = PageControl1->currentWidget();
  if (page == nullptr) {
    state_->currentSlot = 0;
    EnableDocumentCommands(false, false);
    return;
  }
  const int shown = page->property("Tag").toInt();
  if (shown != state_->currentSlot) {
    // Another menu's buttons: the next hover is news even when its number is the same.
    state_->shownHoverObject = -1;
    canvasEditor_->ClearSelection(false, true);
    SwitchTabOrderOff();
  }
  // Menus that are not shown keep their frames deflated.
  for (const auto& [number, canvas] : state_->canvases) {
    if (canvas != page && !canvas->FramePicturesReleased()) canvas->ReleaseFramePictures();
  }
  if (auto* canvas = qobject_cast<MenuCanvas*>(page)) canvas->RestoreFramePictures();
  state_->currentSlot = shown;
  // Each page, once shown, starts with nothing selected in its slot record.
  if (DocumentSlot* slot = CurrentDocument()) slot->selectedObject = kNothingSelected;
  EnableDocumentCommands(true, false);
  ShowDocumentState();
}

// Returns early when on matches the recorded state, unless force is set. Turning on leaves the
// object tools as they are, and only turning off disables them too.
void TMDIForm1Cls::EnableDocumentCommands(bool on, bool force) {
  if (on == state_->documentCommandsEnabled && !force) return;
  state_->documentCommandsEnabled = on;
  for (const char* name : kDocumentStandardTools) Command(name)->setEnabled(on);
  for (const char* name : kDocumentFormattingTools) Command(name)->setEnabled(on);
  for (const char* name : kDocumentMenuItems) Command(name)->setEnabled(on);
  // EnableObjectTools passes over this button, so it is switched here along with the document
  // commands.
  Command("ToolButton46")->setEnabled(on);
  // The other object buttons wait for a selected object.
  if (!on) {
    for (const ToolSpec& tool : kObjectTools) Command(tool.name)->setEnabled(false);
  }
}

// Checks only the screen-position item whose index equals menu.screenPosition; a value outside 0
// to kScreenPositions - 1 leaves none checked.
void TMDIForm1Cls::ShowDocumentState() {
  const DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  const core::TZVMenu& menu = slot->menu;
  for (int i = 0; i < kScreenPositions; ++i) {
    mnuScreenPos[static_cast<std::size_t>(i)]->setChecked(i == menu.screenPosition);
  }
  // Any non-zero showTime or showDate counts as shown.
  Command("ToolButton37")->setChecked(menu.showTime != 0);
  Command("ToolButton38")->setChecked(menu.showDate != 0);
  ShowFormattingState(menu);
}

// Walks slot numbers 1 to SlotsUsed(), asking about each modified slot. A Cancel stops the walk
// with false and leaves the later slots and their undo files untouched. Each slot passed has its
// undo files deleted, whether it was modified or not.
bool TMDIForm1Cls::ExitWalk() {
  for (int number = 1; number <= state_->documents.SlotsUsed(); ++number) {
    DocumentSlot* slot = state_->documents.OpenSlot(number);
    if (slot == nullptr) continue;
    state_->currentSlot = number;
    if (slot->modified) {
      ActivateSlotPage(number);
      if (!ConfirmCloseCurrent()) return false;
    }
    state_->undo.DeleteUndoFiles(*slot);
  }
  return true;
}

// Before the build wizard starts, offers to save each modified menu. A Cancel stops further
// questions, but the loop still runs to learn whether any menu is open. The wizard gets the folder
// and file name of the page that was showing beforehand.
void TMDIForm1Cls::CreateAutorunExe() {
  SwitchTabOrderOff();
  QWidget* before = PageControl1->currentWidget();
  bool anyOpen = false;
  bool asking = true;
  for (int number = 1; number <= state_->documents.SlotsUsed(); ++number) {
    DocumentSlot* slot = state_->documents.OpenSlot(number);
    if (slot == nullptr) continue;
    anyOpen = true;
    if (!asking || !slot->modified) continue;
    ActivateSlotPage(number);
    const core::MessageAnswer answer =
        Ask("Your autorun application will be created using the last saved\r"
            "copy of your menu/s, do you want to save your changes to\r" +
                slot->fileName + " now?",
            core::MessageKind::Warning, core::MessageButtons::YesNoCancel);
    if (answer == core::MessageAnswer::Yes) {
      // SaveSlot's result is not checked; a failed or cancelled save still moves on to the next
      // menu.
      SaveSlot(number);
    } else if (answer == core::MessageAnswer::Cancel) {
      asking = false;
    }
  }
  if (before != nullptr) PageControl1->setCurrentWidget(before);
  ShowPage();
  if (!anyOpen) {
    Ask("Please open a menu you wish to create an application from first.",
        core::MessageKind::Information, core::MessageButtons::Ok);
    return;
  }
  const DocumentSlot* reference = CurrentDocument();
  env_.dialogs->RunBuildWizard(this, reference != nullptr ? reference->folder : std::string(),
                               reference != nullptr ? reference->fileName : std::string());
}

}  // namespace corvale::editor
