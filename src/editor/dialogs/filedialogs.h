#pragma once

#include <QFileDialog>

// The editor's file and folder pickers are Qt's own dialogs in every window, never the
// desktop's: one look throughout the editor, and the same dialog for its tests to drive.
namespace corvale::editor {

inline QFileDialog::Options EditorFileDialogOptions(QFileDialog::Options more = {}) {
  return more | QFileDialog::DontUseNativeDialog;
}

}  // namespace corvale::editor
