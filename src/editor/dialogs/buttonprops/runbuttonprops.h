#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

// Opening "Button Properties" modally with the desktop's services behind it.
namespace corvale::editor {

// What an opening gives back. The defaults for new buttons come back whenever the author
// changed them, also when the dialog was then cancelled: "Set as Default" acts at once.
struct ButtonPropertiesOutcome {
  bool cancelled = true;
  core::TZVButton record;  // the confirmed record; empty when cancelled
  bool makeDefaultButton = false;
  std::optional<NewButtonDefaults> defaults;
};

// The dialog kept between openings: built once (ahead of time with Prepare, or at the first
// opening) and begun again for every button, since building its window is most of what an
// opening costs.
class ButtonPropsSession {
 public:
  ButtonPropsSession() = default;
  ButtonPropsSession(const ButtonPropsSession&) = delete;
  ButtonPropsSession& operator=(const ButtonPropsSession&) = delete;
  ~ButtonPropsSession();

  // The dialog for windows of parent, built when there is none yet (or it had another parent).
  TfrmPropertiesCls& Dialog(QWidget* parent);
  void Prepare(QWidget* parent) { Dialog(parent); }
  bool Prepared() const { return !dialog_.isNull(); }

 private:
  QPointer<TfrmPropertiesCls> dialog_;
};

// Fills the hooks the caller left empty with the desktop's: Qt's file and folder dialogs, the
// help page beside the program, the default program of a file type and its name and version,
// message boxes with the editor's caption.
void UseDesktopServices(ButtonDialogSetup& setup);

// Runs the dialog, the session's when one is given, else a new one. setup.lastImageFolder is
// updated either way.
ButtonPropertiesOutcome RunButtonPropertiesDialog(const core::TZVButton& object,
                                                  ButtonDialogSetup& setup, QWidget* parent,
                                                  ButtonPropsSession* session = nullptr);

}  // namespace corvale::editor
