/*
 * Moves the selected graphical button to where the search places its Up picture over the menu
 * background. AutoSeek needs a current document, its page and a selected graphical button, and
 * tells the user when one is missing. RunAutoSeek opens an edit gesture, shows a progress window
 * and pauses the clock. It then runs core::AutoSeekSearch on a worker thread while this thread
 * repaints the progress every 15 ms. The result is written as one geometry step, after which the
 * button is outlined, the editor beeps and the clock runs again.
 */
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>

#include "core/foundation/imageblock.h"
#include "core/graphics/autoseek.h"
#include "editor/dialogs/tfrmsearchncls.h"
#include "editor/editing/canvaseditor.h"

// AutoSeek: the selected graphical button moves to where its picture fits the background best.
namespace corvale::editor {

namespace {

constexpr int kAutoSeekTip = 3;
constexpr auto kRepaintEvery = std::chrono::milliseconds(15);

// The picture is assigned into a TBmpArray, and GridFromBitmap derives the rest of the array from
// that field.
core::TBmpArray Grid(const core::Bitmap& picture) {
  core::TBmpArray grid;
  grid.bitmap = picture;
  core::GridFromBitmap(grid);
  return grid;
}

}  // namespace

void CanvasEditor::AutoSeek() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  if (hooks_.showTip) hooks_.showTip(kAutoSeekTip);
  const int n = slot->selectedObject;
  // selectedObject counts objects from 1, so kNothingSelected and the negative special values
  // (clock labels, accessory drags) all count as no selection here.
  if (n <= 0 || n > slot->menu.objectCount) {
    hooks_.ask(kNoObjectSelected, core::MessageKind::Information, core::MessageButtons::Ok);
    return;
  }
  if (!slot->menu.Object(n).Is(core::ObjectKind::GraphicalButton)) {
    hooks_.ask(kOnlyGraphicalButtons, core::MessageKind::Information, core::MessageButtons::Ok);
    return;
  }
  RunAutoSeek(*slot, *canvas, n);
}

void CanvasEditor::RunAutoSeek(DocumentSlot& slot, MenuCanvas& canvas, int n) {
  edit_.BeginGesture(slot, Snapshot::WithoutImages);
  // The progress window is parented to the main window when that hook is set, and has no parent
  // otherwise.
  TfrmSearchnCls progress(hooks_.window ? hooks_.window() : nullptr);
  progress.SetCaption(kSearchingCaption);
  progress.show();
  if (hooks_.runClock) hooks_.runClock(false);
  if (hooks_.pumpMessages) hooks_.pumpMessages();

  // Only frame 0 of the Up state takes part in the search, and its size later sizes the outline.
  const core::Bitmap* background = slot.menu.Background();
  const core::Bitmap* button = slot.menu.Object(n).frames.Get(core::ImageState::Up, 0);
  core::AutoSeekResult result;
  // Without a background or a button picture no search runs, result keeps its default values, and
  // the progress window closes straight away.
  if (background != nullptr && button != nullptr) {
    const core::TBmpArray backgroundGrid = Grid(*background);
    const core::TBmpArray buttonGrid = Grid(*button);
    // The search runs beside the event loop, so that the progress window keeps painting.
    std::atomic<int> percent{0};
    // The task captures both grids and percent by reference; they stay alive because this block
    // cannot end before search.get() returns.
    std::future<core::AutoSeekResult> search = std::async(std::launch::async, [&] {
      return core::AutoSeekSearch(backgroundGrid, buttonGrid,
                                  [&percent](int value) { percent.store(value); });
    });
    // The worker writes percent and this loop reads it through the atomic, so no lock is needed.
    // ExcludeUserInputEvents lets the window repaint but keeps clicks and keys away from the
    // editor during the search.
    while (search.wait_for(kRepaintEvery) != std::future_status::ready) {
      progress.SetProgress(percent.load());
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    result = search.get();
  }
  progress.close();

  // A single Geometry-scoped step, so the page only re-places object n.
  edit_.Step(slot,
             [&](core::TZVMenu& menu) {
               menu.Object(n).left = result.left;
               menu.Object(n).top = result.top;
             },
             {MenuChange::Scope::Geometry, n});
  const core::TZVButton& object = slot.menu.Object(n);
  // The outline takes the picture's size when there is one, and the object's stored width and
  // height otherwise.
  const int width = button != nullptr ? button->width : object.width;
  const int height = button != nullptr ? button->height : object.height;
  canvas.ShowOutline(QRect(object.left, object.top, width, height));
  if (hooks_.beep) hooks_.beep();
  // The handles are hidden, and the indicators show the new left and top.
  ShowHandles(false);
  ShowIndicators();
  if (hooks_.runClock) hooks_.runClock(true);
}

}  // namespace corvale::editor
