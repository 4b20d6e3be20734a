#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "core/foundation/fieldio.h"
#include "editor/dialogs/colours/colourvalues.h"
#include "editor/document/documentslot.h"
#include "editor/document/menuedit.h"
#include "editor/document/menufiles.h"
#include "editor/document/openingmessages.h"
#include "editor/document/settings.h"
#include "editor/document/undo.h"

namespace corvale::editor {

class MenuCanvas;

// The status note closes this soon after a menu was loaded.
inline constexpr int kLoadedNoteCloseAfter = 200;

// What the main window keeps besides its controls: the slots, the one menu-file stream, the
// snapshot history, the settings and the start-up and selection state.
struct WorkspaceState {
  WorkspaceState(core::Prompter& prompter, const std::filesystem::path& undoFolder)
      : openingMessages(prompter),
        stream(openingMessages, kEditorCaption),
        undo(undoFolder, stream),
        edit(undo) {}

  OpeningMessages openingMessages;  // the stream's messages while a menu is opened
  core::MenuStream stream;
  DocumentTable documents;
  UndoStore undo;
  MenuEdit edit;  // every change of an open menu goes through it
  EditorSettings settings;
  ColourValues colours;  // shared by the colour drop-downs and the dialogs that open them
  std::map<int, MenuCanvas*> canvases;  // by slot number, while the slot is open

  int currentSlot = -1;  // -1 before the first menu, 0 when no page is left
  bool documentCommandsEnabled = true;
  std::string currentMenuName;
  bool newMenuRequest = false;
  bool startupStarted = false;
  bool startupDone = false;
  bool settingsLoaded = false;  // what closing writes back was read first
  bool closingSlot = false;  // page changes while a page is freed are handled afterwards
  bool exitConfirmed = false;
  bool offeringReloads = false;  // the questions themselves move the focus away and back
  std::array<std::string, kMenuListItems> menuListPaths;
  int shownHoverObject = -1;  // the button whose command the status bar shows
};

}  // namespace corvale::editor
