#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"
#include "editor/dialogs/menuprops/backwizard.h"
#include "editor/editing/propertiesdialogs.h"

// "Menu Properties": the settings of the whole menu, its background and its size.
namespace corvale::editor {

// What the dialog sets on a menu. Texts are Windows-1252 as the menu stores them.
struct MenuProperties {
  std::string title;
  std::int32_t animateCaption = 0;
  std::int32_t screenPosition = 0;
  core::Bitmap background;
  std::int32_t transparentColour = 0;  // palette index 1..15, 0 or less: none
  std::string regionString;            // the see-through shape of background and colour
  std::string defaultMenuText;         // RTF
  std::int32_t animationRate = 100;
  std::int32_t builtInSounds = 0;
  bool operator==(const MenuProperties&) const = default;
};

// The menu's own values, as the dialog opens with them.
MenuProperties MenuPropertiesOf(const core::TZVMenu& menu);
// Stores the values; the background replaces object 0's Up frame 0.
void ApplyMenuProperties(core::TZVMenu& menu, const MenuProperties& properties);

// Picks a file to save the background as; empty when the author cancels.
using SaveFileChooser = std::function<QString(QWidget* parent)>;

// What the dialog needs besides the properties context.
struct MenuPropertiesOptions {
  core::Prompter* prompter = nullptr;  // required
  bool creatingNewMenu = false;        // the wizard opens on top at once
  bool showToolTips = true;
  std::string programFolder;  // where the help file lies
  std::string imageFolder;    // where the picture dialogs start
  PictureFileChooser choosePicture;
  SaveFileChooser chooseSaveName;
  std::function<bool(const std::string& address)> openAddress;  // the help page
};

// Shows the dialog modally over context.parent for the menu: the confirmed values, or nothing
// when the author cancelled.
std::optional<MenuProperties> RunMenuProperties(const PropertiesContext& context,
                                                const core::TZVMenu& menu,
                                                const MenuPropertiesOptions& options);

}  // namespace corvale::editor
