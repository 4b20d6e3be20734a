#pragma once

#include <optional>
#include <string>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

// Opening "Button Properties" modally with the desktop's services behind it.
namespace corvale::editor {

struct ButtonPropertiesOutcome {
  core::TZVButton record;
  bool makeDefaultButton = false;
  std::optional<NewButtonDefaults> defaults;
};

// Fills the hooks the caller left empty with the desktop's: Qt's file and folder dialogs, the
// help page beside the program, the default program of a file type and its name and version,
// message boxes with the editor's caption.
void UseDesktopServices(ButtonDialogSetup& setup);

// Runs the dialog; nothing when it was cancelled. setup.lastImageFolder is updated either way.
std::optional<ButtonPropertiesOutcome> RunButtonPropertiesDialog(const core::TZVButton& object,
                                                                 ButtonDialogSetup& setup,
                                                                 QWidget* parent);

}  // namespace corvale::editor
