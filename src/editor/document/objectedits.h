#pragma once

#include <optional>

#include "core/formats/menu.h"
#include "core/formats/newmenu.h"

// The edits of the canvas as plain functions on a menu: where a dragged or resized object goes,
// inserting, deleting and reordering records, pasting, finding lost controls, tab order.
// Positions and sizes are menu pixels.
namespace corvale::editor {

// A rectangle by its edges, as the handles resize it.
struct EditRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const EditRect&) const = default;
};

inline constexpr int kCascadeStep = 8;
// Half a handle: added to a held handle's position, and the least distance between opposite
// edges of a resized item.
inline constexpr int kHalfHandle = 3;
inline constexpr int kPasteStep = 6;

// The cascade offset for the next inserted object: 8 further, back to 8 near the canvas's right
// or bottom edge.
int NextCascadeOffset(int offset, int canvasWidth, int canvasHeight);

// (value div grid) x grid with snapping on (truncating towards zero); the value itself with it
// off or a grid below 1.
int SnapToGrid(int value, bool snap, int grid);

// Where a dragged object lands: snapped, then kept on the background (left and top not below 0,
// the right and bottom edges not beyond the background's).
core::Point DragTarget(core::Point proposed, bool snap, int grid, core::Point objectSize,
                       core::Point background);

// The edit rectangle after handle `handle` (0 top-left, then clockwise to 7 left-middle) was
// dragged to (x, y); an edge does not come within kHalfHandle of the edge opposite.
EditRect ResizeWithHandle(EditRect rect, int handle, int x, int y);

// A nudge by (dx, dy): no snapping, kept on the background as a drag is.
core::Point NudgeTarget(core::Point position, int dx, int dy, core::Point objectSize,
                        core::Point background);

// The values a new object starts with (core, shared with the tool's compose command).
using core::NewObject;

// Appends an object as number objectCount + 1; false (nothing changed) at kMaxEditorObjects.
bool AppendObject(core::TZVMenu& menu, core::TZVButton object);
// Removes object n; the later ones move down one number and keep their places.
void DeleteObject(core::TZVMenu& menu, int n);

// The ordering commands on object i; each gives the number the object has afterwards, or
// nothing (and changes nothing) at the end of the order, where the editor beeps.
std::optional<int> BringToFront(core::TZVMenu& menu, int i);
std::optional<int> SendToBack(core::TZVMenu& menu, int i);
std::optional<int> BringForward(core::TZVMenu& menu, int i);
std::optional<int> SendBackward(core::TZVMenu& menu, int i);

// Where a pasted object goes: the copied position, 6 further right and down while an object of
// the menu already stands there exactly, then back by 4 while less than 20 pixels of it would
// be on the background.
core::Point PastePosition(const core::TZVMenu& menu, core::Point copied, core::Point background);

// A click on tab-order marker i: the object takes place clickCount + 1 (the sequence starts
// again when i already has its place). Returns the new click count.
int TabOrderClick(core::TZVMenu& menu, int i, int clickCount);

// Where an object's tab-order marker (20 x 21) stands: right of it, left of it near the right
// edge, below its right end near the top, above its left end near both.
core::Point TabMarkerPosition(int left, int top, int width, int height, int backgroundWidth);

// Brings objects, the accessory areas and the clock labels back onto the background.
struct ClockLabelSizes {
  core::Point time;
  core::Point date;
};
void FindControls(core::TZVMenu& menu, core::Point background, ClockLabelSizes labels);

// First, Previous, Next, Last: the object to select, and whether the editor beeps.
enum class SelectStep { First, Previous, Next, Last };
struct StepResult {
  int object = -1;  // -1: nothing to select
  bool beep = false;
};
StepResult StepSelection(SelectStep step, int selected, int objectCount);

}  // namespace corvale::editor
