/*
 * Runs the background wizard modally; a given chooser replaces the wizard's own, and whatever
 * picture the wizard holds once exec returns is the result.
 */
#include "editor/dialogs/menuprops/backwizard.h"

#include "editor/dialogs/menuprops/tfrmbackwizcls.h"

namespace corvale::editor {

std::optional<core::Bitmap> RunBackgroundWizard(ColourValues* colours, core::Prompter& prompter,
                                                QWidget* parent,
                                                const PictureFileChooser& chooser) {
  TfrmBackWizCls wizard(colours, prompter, parent);
  if (chooser) wizard.SetPictureChooser(chooser);
  wizard.exec();
  return wizard.Picture();
}

}  // namespace corvale::editor
