/*
 * Runs the formatting tool bar's commands on the selected clock label or on the in-place text
 * editor. Each command fetches the current slot and canvas and does nothing if either is missing.
 * Clock label changes go through edit_.Change with a Fixed scope and are then shown by
 * ApplyClockLabels. Editor changes set textChanged_ so the text is stored when the edit ends.
 * Shadow colour and depth changes first finish any text edit, then go through RerenderTexts.
 */
#include <QTextEdit>
#include <algorithm>
#include <thread>

#include "editor/editing/canvaseditor.h"
#include "editor/editing/menutexts.h"

// The formatting tool bar's commands: text changes for the text being formatted (a clock label
// or the in-place editor's selection), the colours it picks, the shadow depth and the clock
// labels' visibility.
namespace corvale::editor {

// A selected clock label takes precedence over an open text edit, so with a label selected the
// editor's text is never touched.
void CanvasEditor::ApplyTextChange(const TextChange& change) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const int n = slot->selectedObject;
  if (n == kTimeLabelSelected || n == kDateLabelSelected) {
    const bool time = n == kTimeLabelSelected;
    core::FontSpec font = time ? slot->menu.timeFont : slot->menu.dateFont;
    // The font is changed on a copy and written back only if ApplyToFontSpec returns true, so a
    // request that changes nothing records no undo step.
    if (!ApplyToFontSpec(font, change)) return;
    edit_.Change(*slot, Snapshot::WithoutImages,
                 [&](core::TZVMenu& menu) { (time ? menu.timeFont : menu.dateFont) = font; },
                 {MenuChange::Scope::Fixed, 0});
    canvas->ApplyClockLabels();
    // Its size may have changed.
    canvas->ShowOutline(canvas->ModelBounds(time ? canvas->TimeLabel() : canvas->DateLabel()));
    return;
  }
  if (!TextEditing()) return;
  // The change is part of the edit: it reaches the menu, with one undo level, when the edit
  // ends.
  editor::ApplyTextChange(*richAccEdit_, change, applying_);
  textChanged_ = true;
  // Focus goes back to the editor after a tool bar click, so typing continues in the text.
  richAccEdit_->setFocus(Qt::OtherFocusReason);
}

void CanvasEditor::ApplyAlignment(Qt::Alignment alignment) {
  if (!TextEditing()) return;
  editor::ApplyAlignment(*richAccEdit_, alignment);
  textChanged_ = true;
  richAccEdit_->setFocus(Qt::OtherFocusReason);
}

// Checks the time label first, then the date label, then the editor; with none of them it returns
// nullopt.
std::optional<ShownTextFormat> CanvasEditor::TextFormat() const {
  const DocumentSlot* slot = Slot();
  if (slot != nullptr && slot->selectedObject == kTimeLabelSelected) {
    return ReadFontSpec(slot->menu.timeFont);
  }
  if (slot != nullptr && slot->selectedObject == kDateLabelSelected) {
    return ReadFontSpec(slot->menu.dateFont);
  }
  if (TextEditing()) return ReadTextFormat(*richAccEdit_);
  return std::nullopt;
}

void CanvasEditor::RerenderTexts(DocumentSlot& slot, MenuCanvas& canvas, Snapshot snapshot,
                                 const std::function<void(core::TZVMenu&)>& change) {
  // Every text of the menu, shared out over both cores.
  const int workers =
      std::max(1, std::min(2, static_cast<int>(std::thread::hardware_concurrency())));
  // The caller's change and the re-rendering of every picture happen inside one edit, so a single
  // undo step restores both.
  edit_.Change(slot, snapshot,
               [&](core::TZVMenu& menu) {
                 change(menu);
                 RenderMenuTexts(menu, workers);
               },
               {MenuChange::Scope::Objects, 1});
  // The default accessory picture is among those just rendered: shown, not rendered again.
  canvas.ApplyAccessoryArea();
}

void CanvasEditor::ApplyPickedColour(int target, QColor colour, bool snapshot,
                                     int transparentIndex) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // The snapshot flag picks WithoutImages or None; transparentIndex is read only by the
  // see-through targets.
  const Snapshot take = snapshot ? Snapshot::WithoutImages : Snapshot::None;
  const core::Rgb rgb{colour.red(), colour.green(), colour.blue()};
  switch (target) {
    case kShadowColourTarget:
      // The pending text is stored and rendered before RerenderTexts runs, so its picture is also
      // re-rendered with the new colour.
      FinishTextEditing();
      RerenderTexts(*slot, *canvas, take, [&](core::TZVMenu& menu) {
        menu.accessoryBackColour = rgb;
        // A shadow colour with no shadow would show nothing.
        if (menu.accessoryShadow == 0) menu.accessoryShadow = 1;
      });
      ClearSelection(false, true);
      break;
    case kTextColourTarget:
    case kTextColourTargetToo: {
      TextChange change;
      change.kind = TextChange::Kind::Colour;
      change.colour = colour;
      // The text colour reaches only the editor's selection; without an open edit no text changes,
      // although modified is still set below.
      if (TextEditing()) {
        editor::ApplyTextChange(*richAccEdit_, change, applying_);
        textChanged_ = true;
        richAccEdit_->setFocus(Qt::OtherFocusReason);
      }
      break;
    }
    case kClockColourTarget:
    case kClockColourTargetToo:
      // One clock colour serves both the time and the date label.
      edit_.Change(*slot, take, [&](core::TZVMenu& menu) { menu.clockColour = rgb; },
                   {MenuChange::Scope::Fixed, 0});
      canvas->ApplyClockLabels();
      break;
    case kSeeThroughTarget:
    case kSeeThroughTargetToo:
      edit_.Change(*slot, take,
                   [&](core::TZVMenu& menu) { menu.transparentColour = transparentIndex; },
                   {MenuChange::Scope::Settings, 0});
      break;
    default:
      break;
  }
  // Every target marks the document modified, including the text colour target with no edit open.
  slot->modified = true;
}

void CanvasEditor::SetShadowDepth(int depth) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  FinishTextEditing();
  // Out-of-range depths are pulled into 0 to kMaxShadowDepth: 9 becomes 5 and -1 becomes 0.
  const int value = std::clamp(depth, 0, kMaxShadowDepth);
  RerenderTexts(*slot, *canvas, Snapshot::None,
                [value](core::TZVMenu& menu) { menu.accessoryShadow = value; });
}

void CanvasEditor::ShowClockLabel(bool time, bool visible) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // The menu stores visibility as 1 or 0 in showTime or showDate, chosen by `time`.
  edit_.Change(
      *slot, Snapshot::WithoutImages,
      [&](core::TZVMenu& menu) { (time ? menu.showTime : menu.showDate) = visible ? 1 : 0; },
      {MenuChange::Scope::Fixed, 0});
  canvas->ApplyClockLabels();
}

}  // namespace corvale::editor
