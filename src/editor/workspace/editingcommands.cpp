// The editing commands of the menus and tool bars, run by the editing layer.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include "editor/editing/canvaseditor.h"
#include "editor/workspace/commandtable.h"
#include "editor/workspace/tmdiform1cls.h"
#include "editor/workspace/workspacestate.h"

namespace corvale::editor {

// Creates the CanvasEditor and binds it to this window. The hooks give the editor the current
// document, canvases, dialogs, status labels, clock timer and settings, and the edit listener
// refreshes the window when a change lands. Edit menu items and tool buttons are then rewired so
// each runs one editor method, with KeepCommitFirst applied to every rewired action. Tab order
// keeps its state in the tool button, and the menu item only triggers it. This must run before
// SwitchTabOrderOff, ShareDrawerControls, UndoCommand or RedoCommand, since they use canvasEditor_
// without testing it.
void TMDIForm1Cls::BuildEditing() {
  EditingHooks hooks;
  hooks.currentDocument = [this] { return CurrentDocument(); };
  hooks.canvasOf = [this](int slot) { return CanvasOf(slot); };
  hooks.ask = [this](const std::string& text, core::MessageKind kind,
                     core::MessageButtons buttons) { return Ask(text, kind, buttons); };
  hooks.beep = [] { QApplication::beep(); };
  hooks.pumpMessages = [this] { env_.pumpMessages(); };
  hooks.showIndicators = [this](const QString& number, const QString& bounds) {
    findChild<QLabel*>("Label2")->setText(number);
    findChild<QLabel*>("Label3")->setText(bounds);
  };
  hooks.enableObjectToolbar = [this](bool on) { EnableObjectTools(on); };
  // Each name may be an action, a widget, or both, and whichever exists is switched.
  hooks.enableTextFormatting = [this](bool on) {
    for (const char* name : kTextFormattingControls) {
      if (QAction* action = Command(name)) action->setEnabled(on);
      if (QWidget* control = findChild<QWidget*>(name)) control->setEnabled(on);
    }
  };
  hooks.showTip = [this](int tip) {
    env_.dialogs->ShowTip(this, tip, state_->settings.tipDismissed);
  };
  hooks.setTabOrderButton = [this](bool pressed) { Command("ToolButton56")->setChecked(pressed); };
  hooks.runClock = [this](bool running) {
    if (running) {
      Timer1->start();
    } else {
      Timer1->stop();
    }
  };
  hooks.menuProperties = [this] { Command("mnuMenuProps")->trigger(); };
  hooks.window = [this] { return static_cast<QWidget*>(this); };
  hooks.colours = [this] { return &state_->colours; };
  hooks.settings = [this] { return &state_->settings; };
  hooks.showTextFormat = [this](const ShownTextFormat& shown) { ShowTextFormat(shown); };
  // Clears the hover both in the window state and on the current canvas, so the next hover updates
  // the status bar again, and puts the version text back in the panels.
  hooks.resetStatusBar = [this] {
    state_->shownHoverObject = -1;
    if (MenuCanvas* canvas = CanvasOf(state_->currentSlot)) canvas->ForgetHoverObject();
    SetStatusPanels(" Version: ", QString::fromStdString(env_.version));
  };
  canvasEditor_ = new CanvasEditor(std::move(hooks), state_->edit, this);
  // The settings are passed as a callback rather than as values, so the editor can read the
  // current snap, grid and auto-place settings.
  canvasEditor_->SetSettings([this] {
    return EditingSettings{state_->settings.snapToGrid, GridStep(state_->settings.gridSize),
                           state_->settings.autoPlaceButtons};
  });
  // Every change reaches the editor. Menu-wide and settings changes also refresh the window's
  // indicators, but only when the changed slot is the one showing.
  state_->edit.SetListener([this](DocumentSlot& slot, const MenuChange& change) {
    canvasEditor_->ShowChange(slot, change);
    const bool indicators =
        change.scope == MenuChange::Scope::Menu || change.scope == MenuChange::Scope::Settings;
    if (indicators && slot.number == state_->currentSlot) ShowDocumentState();
  });
  connect(Timer1, &QTimer::timeout, canvasEditor_, &CanvasEditor::Timer1_Timer);
  connect(Timer3, &QTimer::timeout, canvasEditor_, &CanvasEditor::Timer3_Timer);
  WireEditCommands();
  WireFormatCommands();
  EnableObjectTools(false);
}

void TMDIForm1Cls::ShareDrawerControls() {
  std::vector<QWidget*> handles;
  // Names are zero-padded to three digits: i = 7 gives "Handle007" and k = 12 gives "TabOrd012".
  for (int i = 0; i < 8; ++i) {
    handles.push_back(
        pnlDrawer->findChild<QWidget*>(QString("Handle%1").arg(i, 3, 10, QChar('0'))));
  }
  std::vector<QWidget*> markers;
  for (int k = 1; k <= kTabOrderMarkers; ++k) {
    markers.push_back(
        pnlDrawer->findChild<QWidget*>(QString("TabOrd%1").arg(k, 3, 10, QChar('0'))));
  }
  canvasEditor_->SetSharedControls(std::move(handles), std::move(markers), pnlDrawer);
}

void TMDIForm1Cls::EnableObjectTools(bool on) {
  // Find Controls follows the document commands; the others wait for a selected object.
  for (const ToolSpec& tool : kObjectTools) {
    if (QString(tool.name) != "ToolButton46") Command(tool.name)->setEnabled(on);
  }
  // The number and bounds labels follow the object tools, and a label that is not found is passed
  // over.
  for (const char* name : {"Label2", "Label3"}) {
    if (auto* label = findChild<QLabel*>(name)) label->setEnabled(on);
  }
}

void TMDIForm1Cls::SwitchTabOrderOff() {
  // Returns early only when TabOrderSlot() is negative and the button is not checked; otherwise
  // the button is released and the editor's tab-order display is turned off.
  if (canvasEditor_->TabOrderSlot() < 0 && !Command("ToolButton56")->isChecked()) return;
  Command("ToolButton56")->setChecked(false);
  canvasEditor_->ShowTabOrder(false);
}

void TMDIForm1Cls::WireEditCommands() {
  CanvasEditor* e = canvasEditor_;
  // Cuts the action's existing connections to this window before connecting the new handler, so
  // rewiring a name leaves just one handler on it.
  auto rewire = [this](const char* name, auto handler) {
    QAction* action = Command(name);
    action->disconnect(this);
    KeepCommitFirst(action);
    connect(action, &QAction::triggered, this, handler);
  };
  rewire("mnuUndo", [this] { UndoCommand(); });
  rewire("mnuRedo", [this] { RedoCommand(); });
  rewire("mnuCut", [e] { e->Cut(); });
  rewire("mnuCopy", [e] { e->Copy(); });
  rewire("mnuPaste", [e] { e->Paste(); });
  rewire("mnuBtnProps", [e] { e->ObjectProperties(); });
  rewire("mnuInsertBtn", [e] { e->InsertButton(); });
  rewire("AddImage1", [e] { e->InsertImage(); });
  rewire("AddText1", [e] { e->InsertText(); });
  rewire("AddShape1", [e] { e->InsertShape(); });
  rewire("mnuDelete", [e] { e->Delete(); });
  rewire("AutoSeekPosition1", [e] { e->AutoSeek(); });
  rewire("SelectNext1", [e] { e->StepSelection(SelectStep::Next); });
  rewire("SelectPrevious1", [e] { e->StepSelection(SelectStep::Previous); });
  rewire("mnuFindControls", [e] { e->FindControls(); });
  rewire("ToolButton64", [e] { e->OriginalImageSize(); });
  rewire("ToolButton48", [e] { e->StepSelection(SelectStep::First); });
  rewire("ToolButton45", [e] { e->StepSelection(SelectStep::Last); });
  rewire("ToolButton47", [e] { e->Nudge(-1, 0); });
  rewire("ToolButton49", [e] { e->Nudge(1, 0); });
  rewire("ToolButton50", [e] { e->Nudge(0, -1); });
  rewire("ToolButton51", [e] { e->Nudge(0, 1); });
  rewire("ToolButton22", [e] { e->BringToFront(); });
  rewire("ToolButton73", [e] { e->SendToBack(); });
  rewire("ToolButton72", [e] { e->BringForward(); });
  rewire("ToolButton71", [e] { e->SendBackward(); });
  QAction* tabOrder = Command("ToolButton56");
  tabOrder->setCheckable(true);
  // The button is the command here; the menu item presses it.
  QObject::disconnect(tabOrder, &QAction::triggered, Command("abOrder1"), &QAction::triggered);
  // With no menu open, the press is undone at once, so the button never shows pressed over
  // nothing.
  rewire("ToolButton56", [this, e](bool pressed) {
    if (CurrentDocument() == nullptr) {
      Command("ToolButton56")->setChecked(false);
      return;
    }
    e->SwitchTabOrder(pressed);
  });
  // The menu item toggles the button, then does what the button does.
  rewire("abOrder1", [this] { Command("ToolButton56")->trigger(); });
}

void TMDIForm1Cls::UndoCommand() { canvasEditor_->Undo(); }
void TMDIForm1Cls::RedoCommand() { canvasEditor_->Redo(); }

}  // namespace corvale::editor
