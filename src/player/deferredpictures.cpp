#include <algorithm>

#include "core/formats/deferredframes.h"
#include "core/formats/menufile.h"
#include "player/menuwindow.h"

// The frames of the menu shown that are kept deflated until needed: each is inflated the first
// time it is shown (a state, an animation step, the accessory picture), and only then; and the
// pictures the start-up worker inflated.
namespace corvale::player {

bool TfrmMenuCls::HasFrame(int n, core::ImageState state, int frame) {
  if (n < 0 || n > menu_.objectCount) return false;
  const core::Bitmap* picture = menu_.Object(n).frames.Get(state, frame);
  if (picture != nullptr && core::IsDeferredPlaceholder(*picture)) {
    return InflateDeferred(n, state, frame);
  }
  return picture != nullptr;
}

void TfrmMenuCls::TakeFirstPictures() {
  if (!firstPictures_.valid()) return;
  // Damaged blocks are not among them: the window's own attempt then reports them.
  for (InflatedFrame& inflated : firstPictures_.get()) {
    core::DeferredFrame& record = deferred_[inflated.index];
    menu_.Object(record.object)
        .frames.Set(static_cast<core::ImageState>(record.state), record.frame,
                    std::move(inflated.picture));
    record.zlibStream = {};
  }
}

void TfrmMenuCls::DropMenu() {
  // The worker may still be inflating from the records about to go.
  if (firstPictures_.valid()) firstPictures_.wait();
  firstPictures_ = {};
  menu_ = core::TZVMenu();
  frameCache_.Clear();
  deferred_.clear();
}

bool TfrmMenuCls::InflateDeferred(int n, core::ImageState state, int frame) {
  // A slot named twice holds the later record, as when every frame is read at once.
  const auto found = std::find_if(deferred_.rbegin(), deferred_.rend(), [&](const auto& record) {
    return record.object == n && record.state == static_cast<int>(state) && record.frame == frame;
  });
  if (found == deferred_.rend()) return false;
  core::Bitmap picture;
  const bool inflated = found->Inflate(picture);
  // The slot holds the pixels now, or nothing when the block was damaged.
  menu_.Object(n).frames.Set(state, frame, std::move(picture));
  found->zlibStream = {};
  if (!inflated && !deferredDamageShown_) {
    deferredDamageShown_ = true;
    prompter_.ShowMessageBox(core::kErrorLoadingMenuData, core::MessageKind::Warning,
                             core::MessageButtons::Ok, applicationTitle_);
  }
  return inflated;
}

}  // namespace corvale::player
