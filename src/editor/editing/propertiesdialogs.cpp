#include "editor/editing/propertiesdialogs.h"

#include "editor/dialogs/objectprops/objectprops.h"
#include "editor/document/settings.h"

namespace corvale::editor {

std::optional<core::TZVButton> RunButtonProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting) {
  if (inserting) return object;
  if (context.tell) context.tell(kPropertiesNotAvailable);
  return std::nullopt;
}

std::optional<core::TZVButton> RunObjectProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting) {
  (void)inserting;  // a new object is edited like any other; Cancel removes it again
  ObjectPropsSession fresh;
  ObjectPropsSession& session = context.objectSession != nullptr ? *context.objectSession : fresh;
  ObjectPropsEnvironment environment;
  environment.menu = context.menu;
  environment.colours = context.colours;
  if (context.settings != nullptr) environment.imageFolder = &context.settings->lastImageFolder;
  return RunObjectPropsDialog(context.parent, object, std::move(environment), session);
}

}  // namespace corvale::editor
