#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"

class QComboBox;
class QWidget;

// The properties dialogs as the editing commands call them: the object as it stands goes in,
// the confirmed object comes out, nothing when the author cancels.
namespace corvale::editor {

struct ColourValues;
struct EditorSettings;
struct ObjectPropsSession;
struct NewButtonDefaults;
class ButtonPropsSession;

// How a dialog tells the author something (an information box).
using Tell = std::function<void(const std::string& text)>;

// What a properties dialog may read around the object it edits.
struct PropertiesContext {
  QWidget* parent = nullptr;
  const core::TZVMenu* menu = nullptr;  // the menu the object is on
  std::filesystem::path menuFolder;     // the menu file's folder; empty before the first save
  ColourValues* colours = nullptr;      // the editor-wide colour values
  EditorSettings* settings = nullptr;   // tips, last image folder
  // Choices of the object properties dialog kept while the editor runs (aspect lock, scaling,
  // preset range).
  ObjectPropsSession* objectSession = nullptr;
  Tell tell;
  std::function<void(int tip)> showTip;
  // A message box with the editor's caption; unset: the dialog shows its own.
  std::function<core::MessageAnswer(const std::string& text, core::MessageKind kind,
                                    core::MessageButtons buttons)>
      ask;
  int objectIndex = 0;  // the object's number in the menu
  // Called on OK when the author made the object the menu's default button.
  std::function<void()> makeDefaultButton;
  // The button dialog kept between openings; unset: a new one each time.
  ButtonPropsSession* buttonSession = nullptr;
  // The defaults for new buttons: what the button dialog starts from, and where it leaves
  // what the author changed ("Set as Default", and a graphical or Windows button's OK).
  NewButtonDefaults* newButtonDefaults = nullptr;
  // The main window's status bar back to its version display, on the button dialog's OK.
  std::function<void()> resetStatusBar;
};

// Buttons (graphical, Windows, text); inserting: the object was just added, Cancel removes it.
std::optional<core::TZVButton> RunButtonProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting);
// Placed images, texts and shapes; inserting as for buttons.
std::optional<core::TZVButton> RunObjectProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting);

}  // namespace corvale::editor
