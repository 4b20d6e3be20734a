/*
 * Canvas edits as free functions on a TZVMenu whose records are numbered 1 to objectCount and
 * stored at those same indexes of menu.objects; a higher number is drawn further to the front and
 * comes later in tab order. Every reordering command goes through MoveRecord, which takes one
 * record out and puts it at a new number while the records between shift by one. Positions are
 * clamped through DragTarget (drags and nudges), PastePosition and FindControls. None of the
 * functions keeps state, so the caller holds the cascade offset, the tab-order click count and the
 * selection between calls.
 */
#include "editor/document/objectedits.h"

#include <algorithm>
#include <string>
#include <utility>

namespace corvale::editor {

namespace {

using core::ObjectKind;
using core::Point;

// Part of a pasted object that stays on the background.
constexpr int kPasteKeepOnBackground = 20;
// Step by which a pasted position moves back towards 0 until kPasteKeepOnBackground pixels stay on
// the background.
constexpr int kPasteStepBack = 4;
// Part of a found control that comes back onto the background.
constexpr int kFoundMargin = 32;
// Size of a tab-order marker; the two zones below are the distances from the right and top edges
// at which a marker changes side.
constexpr int kMarkerWidth = 20;
constexpr int kMarkerHeight = 21;
constexpr int kMarkerRightZone = 26;
constexpr int kMarkerTopZone = 27;

// A number must lie in 1..objectCount and also be an index of objects, so Object(n) and MoveRecord
// stay inside the vector even when objectCount runs past the stored records.
bool ValidNumber(const core::TZVMenu& menu, int n) {
  return n >= 1 && n <= menu.objectCount && n < static_cast<int>(menu.objects.size());
}

// Moves record `from` to number `to`; the records between shift by one and keep their places
// (a record carries its own position and size).
void MoveRecord(core::TZVMenu& menu, int from, int to) {
  // Example from 2 to 5: record 2 becomes 5 and 3..5 become 2..4; from 5 to 2: record 5 becomes 2
  // and 2..4 become 3..5.
  auto first = menu.objects.begin();
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else if (from > to) {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

}  // namespace

int NextCascadeOffset(int offset, int canvasWidth, int canvasHeight) {
  offset += kCascadeStep;
  // Example canvas 100 x 100: 8 gives 16, but 24 exceeds 100 - 80 = 20, so the offset goes back to
  // 8.
  if (offset > canvasWidth - 80 || offset > canvasHeight - 20) offset = kCascadeStep;
  return offset;
}

int SnapToGrid(int value, bool snap, int grid) {
  if (!snap || grid < 1) return value;
  // Division truncates towards zero, so -5 with grid 4 gives -4 rather than -8.
  return (value / grid) * grid;
}

Point DragTarget(Point proposed, bool snap, int grid, Point objectSize, Point background) {
  int left = SnapToGrid(proposed.left, snap, grid);
  int top = SnapToGrid(proposed.top, snap, grid);
  // The upper limits first, so that an object larger than the background stays at 0.
  left = std::max(0, std::min(left, background.left - objectSize.left));
  top = std::max(0, std::min(top, background.top - objectSize.top));
  return {left, top};
}

EditRect ResizeWithHandle(EditRect r, int handle, int x, int y) {
  // Handles run clockwise: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6
  // bottom-left, 7 left; a corner handle moves two edges.
  const bool moveLeft = handle == 0 || handle == 6 || handle == 7;
  const bool moveTop = handle == 0 || handle == 1 || handle == 2;
  const bool moveRight = handle == 2 || handle == 3 || handle == 4;
  const bool moveBottom = handle == 4 || handle == 5 || handle == 6;
  // An edge that would come within kHalfHandle of its opposite edge is not clamped but stays where
  // it was; for example, with right at 50, x = 48 leaves left unchanged.
  if (moveLeft && x < r.right - kHalfHandle) r.left = x;
  if (moveTop && y < r.bottom - kHalfHandle) r.top = y;
  if (moveRight && x > r.left + kHalfHandle) r.right = x;
  if (moveBottom && y > r.top + kHalfHandle) r.bottom = y;
  return r;
}

Point NudgeTarget(Point position, int dx, int dy, Point objectSize, Point background) {
  return DragTarget({position.left + dx, position.top + dy}, false, 0, objectSize, background);
}

bool AppendObject(core::TZVMenu& menu, core::TZVButton object) {
  // At the limit the menu is left untouched. Otherwise the count is raised first, and the object
  // then goes to the new last number.
  if (menu.objectCount >= core::kMaxEditorObjects) return false;
  menu.SetObjectCount(menu.objectCount + 1);
  menu.Object(menu.objectCount) = std::move(object);
  return true;
}

void DeleteObject(core::TZVMenu& menu, int n) {
  if (!ValidNumber(menu, n)) return;
  // Example with 5 objects, deleting 2: records 3..5 become 2..4, the old record 2 moves to 5, and
  // the count drops to 4, leaving it past the end.
  MoveRecord(menu, n, menu.objectCount);
  menu.SetObjectCount(menu.objectCount - 1);
}

std::optional<int> BringToFront(core::TZVMenu& menu, int i) {
  if (!ValidNumber(menu, i) || i == menu.objectCount) return std::nullopt;
  MoveRecord(menu, i, menu.objectCount);
  return menu.objectCount;
}

std::optional<int> SendToBack(core::TZVMenu& menu, int i) {
  if (!ValidNumber(menu, i) || i == 1) return std::nullopt;
  MoveRecord(menu, i, 1);
  return 1;
}

std::optional<int> BringForward(core::TZVMenu& menu, int i) {
  if (!ValidNumber(menu, i) || i == menu.objectCount) return std::nullopt;
  // Forward and backward swap only with the neighbouring number; the rest of the order stays as it
  // is.
  std::swap(menu.Object(i), menu.Object(i + 1));
  return i + 1;
}

std::optional<int> SendBackward(core::TZVMenu& menu, int i) {
  if (!ValidNumber(menu, i) || i == 1) return std::nullopt;
  std::swap(menu.Object(i), menu.Object(i - 1));
  return i - 1;
}

Point PastePosition(const core::TZVMenu& menu, Point copied, Point background) {
  Point at = copied;
  // Only numbers that are both counted and stored are compared.
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  // The scan starts again after each step, because the new spot may match an object that was
  // already passed. Example: objects at (10,10) and (16,16) with a copy from (10,10) give (22,22).
  for (bool taken = true; taken;) {
    taken = false;
    for (int n = 1; n <= last; ++n) {
      if (menu.Object(n).left == at.left && menu.Object(n).top == at.top) {
        at.left += kPasteStep;
        at.top += kPasteStep;
        taken = true;
        break;
      }
    }
  }
  // Stepping back stops at 0: a background narrower than 20 pixels would never be satisfied.
  while (at.left + kPasteKeepOnBackground > background.left && at.left > 0) {
    // Example: background 30 wide, left 22: 22 goes to 18, then 14, then 10, where 10 + 20 is no
    // longer above 30.
    at.left = std::max(0, at.left - kPasteStepBack);
  }
  while (at.top + kPasteKeepOnBackground > background.top && at.top > 0) {
    at.top = std::max(0, at.top - kPasteStepBack);
  }
  return at;
}

int TabOrderClick(core::TZVMenu& menu, int i, int clickCount) {
  if (!ValidNumber(menu, i)) return clickCount;
  // Clicking an object that already has its place (i ≤ clickCount) restarts the sequence. Example:
  // count 3, click 2 moves it to 1 and returns 1; count 1, click 5 moves it to 2 and returns 2.
  if (i <= clickCount) clickCount = 0;
  const int place = clickCount + 1;
  MoveRecord(menu, i, place);
  return clickCount + 1;
}

Point TabMarkerPosition(int left, int top, int width, int height, int backgroundWidth) {
  const int right = left + width;
  const int bottom = top + height;
  // Example: background 640, left 600, width 30: right 630 ≥ 614, so with top 100 the marker goes
  // to (580, 100).
  const bool nearRight = right >= backgroundWidth - kMarkerRightZone;
  const bool nearTop = top <= kMarkerTopZone;
  if (!nearRight && !nearTop) return {right, top};
  if (nearRight && !nearTop) return {left - kMarkerWidth, top};
  if (!nearRight && nearTop) return {right - kMarkerWidth, bottom};
  return {left, top - kMarkerHeight};
}

void FindControls(core::TZVMenu& menu, Point background, ClockLabelSizes labels) {
  const int bw = background.left;
  const int bh = background.top;
  core::AreaRect& area = menu.accessoryArea;
  // The accessory area and animation image keep at least 32 pixels of their top-left inside the
  // background, and the area is made at least 32 x 32.
  area.left = std::max(0, std::min(area.left, bw - kFoundMargin));
  area.top = std::max(0, std::min(area.top, bh - kFoundMargin));
  area.width = std::max(area.width, kFoundMargin);
  area.height = std::max(area.height, kFoundMargin);
  Point& image = menu.accessoryAnimationPos;
  image.left = std::max(0, std::min(image.left, bw - kFoundMargin));
  image.top = std::max(0, std::min(image.top, bh - kFoundMargin));
  for (auto [label, size] :
       {std::pair{&menu.timeLabelPos, labels.time}, std::pair{&menu.dateLabelPos, labels.date}}) {
    // Clock labels are kept wholly inside the background by their own sizes.
    label->left = std::max(0, std::min(label->left, bw - size.left));
    label->top = std::max(0, std::min(label->top, bh - size.top));
  }
  const int last = std::min(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    core::TZVButton& object = menu.Object(n);
    // Only the top-left corner is moved and the sizes stay as they are. The upper limit is applied
    // last, so on a background narrower than 32 the position ends at bw - 32, below 0.
    if (object.left < 0) object.left = 0;
    if (object.top < 0) object.top = 0;
    if (object.left > bw - kFoundMargin) object.left = bw - kFoundMargin;
    if (object.top > bh - kFoundMargin) object.top = bh - kFoundMargin;
  }
}

StepResult StepSelection(SelectStep step, int selected, int objectCount) {
  // With no objects there is nothing to select, and the editor beeps.
  if (objectCount <= 0) return {-1, true};
  // No selection (-1) counts as 0, so Next selects 1 and Previous beeps at 1.
  const int from = std::max(selected, 0);
  switch (step) {
    case SelectStep::First:
      return {1, false};
    case SelectStep::Last:
      return {objectCount, false};
    case SelectStep::Previous:
      if (from - 1 <= 0) return {1, true};
      // min brings a selection beyond objectCount back to the last object.
      return {std::min(from - 1, objectCount), false};
    case SelectStep::Next:
      if (from + 1 > objectCount) return {objectCount, true};
      return {from + 1, false};
  }
  // Reached only for a value outside the four steps: nothing selected, no beep.
  return {-1, false};
}

}  // namespace corvale::editor
