/*
 * Adapts a PropertiesContext to the button and object properties dialogs. ContextPrompter sends
 * the button dialog's message boxes to context.ask. RunButtonProperties copies the context into a
 * ButtonDialogSetup and runs the dialog. It then writes the image folder and button defaults back,
 * even after Cancel, and returns nothing on Cancel. RunObjectProperties uses the context's session
 * when one is given, or a session that lasts only for the call.
 */
#include "editor/editing/propertiesdialogs.h"

#include "editor/dialogs/buttonprops/runbuttonprops.h"
#include "editor/dialogs/objectprops/objectprops.h"
#include "editor/document/settings.h"
#include "editor/editing/fontpopularity.h"

namespace corvale::editor {

namespace {

// The dialog's message boxes through the main window's.
class ContextPrompter final : public core::Prompter {
 public:
  // Holds a reference to the context, so it must not outlive the context; here it lives only for
  // the length of RunButtonProperties.
  explicit ContextPrompter(const PropertiesContext& context) : context_(context) {}
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons, std::string_view) override {
    // The caption argument is dropped; the context's ask supplies the caption and the answer.
    return context_.ask(std::string(text), kind, buttons);
  }

 private:
  const PropertiesContext& context_;
};

}  // namespace

std::optional<core::TZVButton> RunButtonProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool) {
  ButtonDialogSetup setup;
  ContextPrompter prompter(context);
  // The prompter is installed only when ask is set; otherwise setup.prompter keeps its default
  // value.
  if (context.ask) setup.prompter = &prompter;
  setup.menu = context.menu;
  setup.objectIndex = context.objectIndex;
  // An unsaved menu has an empty folder, which leaves setup.menuFolder at its default.
  if (!context.menuFolder.empty()) setup.menuFolder = context.menuFolder.string();
  setup.colours = context.colours;
  setup.showTip = context.showTip;
  if (context.settings != nullptr) {
    setup.showToolTips = context.settings->showToolTips;
    setup.lastImageFolder = context.settings->lastImageFolder;
  }
  if (context.newButtonDefaults != nullptr) setup.newButtonDefaults = *context.newButtonDefaults;
  setup.resetStatusBar = context.resetStatusBar;
  // The caption's lists hold what the main window's formatting lists hold.
  setup.fillFontLists = [](QComboBox& fonts, QComboBox& sizes) {
    FillFontList(fonts);
    FillSizeList(sizes);
  };
  ButtonPropertiesOutcome outcome =
      RunButtonPropertiesDialog(object, setup, context.parent, context.buttonSession);
  // This is written back before the Cancel check, so a folder the author browsed to in a cancelled
  // dialog is still remembered.
  if (context.settings != nullptr) context.settings->lastImageFolder = setup.lastImageFolder;
  // New button defaults are saved before the Cancel check as well, so "Set as Default" holds even
  // if the dialog is cancelled.
  if (outcome.defaults && context.newButtonDefaults != nullptr) {
    *context.newButtonDefaults = *outcome.defaults;
  }
  if (outcome.cancelled) return std::nullopt;
  // Runs only after OK, and only when both the dialog and the context ask for it.
  if (outcome.makeDefaultButton && context.makeDefaultButton) context.makeDefaultButton();
  return std::move(outcome.record);
}

std::optional<core::TZVButton> RunObjectProperties(const PropertiesContext& context,
                                                   const core::TZVButton& object, bool inserting) {
  (void)inserting;  // a new object is edited like any other; Cancel removes it again
  ObjectPropsSession fresh;
  // Without a context session, the aspect lock and other choices last only for this one call.
  ObjectPropsSession& session = context.objectSession != nullptr ? *context.objectSession : fresh;
  ObjectPropsEnvironment environment;
  environment.menu = context.menu;
  environment.colours = context.colours;
  // Passes a pointer, so the dialog can update the settings' last image folder directly.
  if (context.settings != nullptr) environment.imageFolder = &context.settings->lastImageFolder;
  return RunObjectPropsDialog(context.parent, object, std::move(environment), session);
}

}  // namespace corvale::editor
