#include "editor/editing/propertiesdialogs.h"

namespace corvale::editor {

std::optional<core::TZVButton> RunButtonProperties(QWidget*, const core::TZVButton& object,
                                                   bool inserting, const Tell& tell) {
  if (inserting) return object;
  if (tell) tell(kPropertiesNotAvailable);
  return std::nullopt;
}

std::optional<core::TZVButton> RunObjectProperties(QWidget*, const core::TZVButton& object,
                                                   bool inserting, const Tell& tell) {
  if (inserting) return object;
  if (tell) tell(kPropertiesNotAvailable);
  return std::nullopt;
}

}  // namespace corvale::editor
