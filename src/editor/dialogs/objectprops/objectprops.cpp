/*
 * Fills the gaps in the caller's environment, which are the presets folder and the help opener,
 * from the running executable's location. It then shows TForm2 modally and returns what its Run
 * gives back.
 */
#include "editor/dialogs/objectprops/objectprops.h"

#include "editor/dialogs/helptopics.h"
#include "platform/executable.h"
#include "platform/qtprompter.h"

namespace corvale::editor {

std::optional<core::TZVButton> RunObjectPropsDialog(QWidget* parent, const core::TZVButton& object,
                                                    ObjectPropsEnvironment environment,
                                                    ObjectPropsSession& session) {
  const std::filesystem::path executable = platform::ExecutablePath();
  if (environment.presetsFolder.empty()) environment.presetsFolder = PresetsFolder(executable);
  if (!environment.openHelp) {
    const std::string folder = executable.parent_path().string() + "/";
    // The folder is captured by value, so the opener stays usable after this function returns.
    environment.openHelp = [folder](const char* topic) { OpenHelpTopic(folder, topic); };
  }
  platform::QtPrompter prompter(parent);
  TForm2 dialog(object, std::move(environment), session, prompter, parent);
  return dialog.Run();
}

}  // namespace corvale::editor
