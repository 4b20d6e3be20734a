#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/formats/menu.h"

class QWidget;

// The two properties dialogs as the editing commands call them: the object as it stands goes
// in, the confirmed object comes out, nothing when the author cancels.
namespace corvale::editor {

// How a dialog tells the author something (an information box).
using Tell = std::function<void(const std::string& text)>;

inline constexpr const char* kPropertiesNotAvailable =
    "The object properties dialog is not available yet in this version.";

// Buttons (graphical, Windows, text). A new object (inserting) is confirmed as it is.
std::optional<core::TZVButton> RunButtonProperties(QWidget* parent, const core::TZVButton& object,
                                                   bool inserting, const Tell& tell);
// Placed images, texts and shapes. A new object (inserting) is confirmed as it is.
std::optional<core::TZVButton> RunObjectProperties(QWidget* parent, const core::TZVButton& object,
                                                   bool inserting, const Tell& tell);

}  // namespace corvale::editor
