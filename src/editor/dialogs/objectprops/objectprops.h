#pragma once

#include <optional>

#include "core/formats/menu.h"
#include "editor/dialogs/objectprops/tform2.h"

class QWidget;

// Opening the object properties dialog as the editor does.
namespace corvale::editor {

// The presets beside the running editor (or in its data folder), help from the editor's help
// file, message boxes on the parent. The confirmed object, or nothing when cancelled.
std::optional<core::TZVButton> RunObjectPropsDialog(QWidget* parent, const core::TZVButton& object,
                                                    ObjectPropsEnvironment environment,
                                                    ObjectPropsSession& session);

}  // namespace corvale::editor
