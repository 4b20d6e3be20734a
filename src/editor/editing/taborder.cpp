/*
 * Shows and uses the tab-order markers, and runs Find Controls. Each marker is a numbered label
 * placed by each object. tabClicks_ counts the markers clicked since the mode was switched. Every
 * click reorders the objects through TabOrderClick, stores the returned count and redraws the
 * markers. FindControls measures the clock labels on the canvas, then positions the menu's
 * controls in one edit after a Yes.
 */
#include <QLabel>

#include "editor/editing/canvaseditor.h"

// The tab-order markers, Find Controls.
namespace corvale::editor {

void CanvasEditor::SwitchTabOrder(bool on) {
  if (hooks_.pumpMessages) hooks_.pumpMessages();
  // Resetting the count means the next marker clicked becomes the first in the order.
  tabClicks_ = 0;
  ShowTabOrder(on);
  if (on && hooks_.showTip) hooks_.showTip(7);
}

void CanvasEditor::ShowTabOrder(bool on) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // Old markers are always parked first; when turning the mode off, nothing more is done after
  // this and the slot number below.
  ParkMarkers();
  tabOrderSlot_ = on ? slot->number : -1;
  if (!on) return;
  const int backgroundWidth = canvas->BackgroundSize().left;
  // There are markers for the first hundred objects.
  const int count = std::min(slot->menu.objectCount, static_cast<int>(markers_.size()));
  for (int k = 1; k <= count; ++k) {
    QWidget* marker = markers_[static_cast<std::size_t>(k - 1)];
    if (marker == nullptr) continue;
    // Formats numbers as two digits: object 7 shows "07" and object 42 shows "42".
    if (auto* label = qobject_cast<QLabel*>(marker)) label->setText(QString::asprintf("%.2d", k));
    const QRect shown = canvas->ModelBounds(canvas->ShownControl(k));
    canvas->Adopt(marker, TabMarkerPosition(shown.x(), shown.y(), shown.width(), shown.height(),
                                            backgroundWidth));
  }
}

void CanvasEditor::TabOrderMarkerClick(int marker) {
  DocumentSlot* slot = Slot();
  if (slot == nullptr || marker < 1 || marker > slot->menu.objectCount) return;
  slot->selectedObject = kNothingSelected;
  ClearSelection(false, true);
  // Gives the first object number the change scope covers. With tabClicks_ = 3, marker 2 gives 1
  // and marker 5 gives 4.
  const int place = marker <= tabClicks_ ? 1 : tabClicks_ + 1;
  // The records move with their pictures, as the ordering commands move them.
  edit_.Change(*slot, Snapshot::WithImages,
               [&](core::TZVMenu& menu) { tabClicks_ = TabOrderClick(menu, marker, tabClicks_); },
               {MenuChange::Scope::Objects, place});
  ClearSelection(false, true);
  // The markers are placed again so their numbers match the new order.
  ShowTabOrder(true);
}

void CanvasEditor::FindControls() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // Only Yes continues; No and Cancel both leave the menu unchanged.
  if (hooks_.ask(kFindControlsQuestion, core::MessageKind::Confirmation,
                 core::MessageButtons::YesNoCancel) != core::MessageAnswer::Yes) {
    return;
  }
  slot->selectedObject = kNothingSelected;
  ClearSelection(false, true);
  // The label sizes are read from the canvas before the edit and passed into FindControls.
  const QRect time = canvas->ModelBounds(canvas->TimeLabel());
  const QRect date = canvas->ModelBounds(canvas->DateLabel());
  const core::Point background = canvas->BackgroundSize();
  edit_.Change(*slot, Snapshot::WithoutImages,
               [&](core::TZVMenu& menu) {
                 editor::FindControls(
                     menu, background,
                     {{time.width(), time.height()}, {date.width(), date.height()}});
               },
               {MenuChange::Scope::Menu, 0});
  hooks_.ask(kFindControlsComplete, core::MessageKind::Information, core::MessageButtons::Ok);
}

}  // namespace corvale::editor
