#include "editor/editing/propertiesdialogs.h"

namespace corvale::editor {

std::optional<core::TZVButton> RunButtonProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting) {
  if (inserting) return object;
  if (context.tell) context.tell(kPropertiesNotAvailable);
  return std::nullopt;
}

std::optional<core::TZVButton> RunObjectProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting) {
  if (inserting) return object;
  if (context.tell) context.tell(kPropertiesNotAvailable);
  return std::nullopt;
}

}  // namespace corvale::editor
