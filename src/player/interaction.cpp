/*
 * Handles the menu window's pointer, keyboard, focus and wheel input. Each handler sets
 * currentIndex_ and goes through ActivateObject, which moves the Up, Active and Down pictures
 * between objects, and ShowAccessory, which updates the accessory area. ProcessMessages can run
 * other handlers, including one that loads another menu. So callers record menuGeneration_ before
 * it and stop if the number has changed, since object n may now belong to a different menu.
 * AnimateFrames steps every object's frames and the accessory animation on each call.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/player/soundfiles.h"
#include "player/menuwindow.h"

namespace corvale::player {

using core::ImageState;
using core::ObjectKind;

// The picture's tag holds the number of the state it shows, so the picture is only replaced when
// the state changes and a first frame exists. Returning when the generation changed also skips the
// controls, which belonged to the earlier menu.
void TfrmMenuCls::SetObjectState(int n, ImageState state, bool update) {
  ObjectControls* controls = Controls(n);
  if (!ready_ || controls == nullptr) return;
  const int stateNumber = static_cast<int>(state);
  if (HasFrame(n, state, 0) && controls->imgBtn->Tag() != stateNumber) {
    controls->imgBtn->SetPicture(FramePixmap(n, state, 0));
    controls->imgBtn->SetTag(stateNumber);
  }
  if (update) {
    const unsigned generation = menuGeneration_;
    ProcessMessages();
    // Processing messages may have loaded another menu, whose object n is another one.
    if (generation != menuGeneration_) return;
    ShowAccessory(n);
  }
  controls->animation.Reset(state);
}

// activating_ stops nested calls made while ProcessMessages runs. An n of -1, as the background
// sends, plays no sound and leaves every object Up. An n of 0 plays a sound but activates nothing.
void TfrmMenuCls::ActivateObject(int n) {
  if (!ready_ || n == activeObject_ || activating_) return;
  activating_ = true;
  const unsigned generation = menuGeneration_;
  if (n >= 0) PlaySelectSound(n);
  SetObjectState(activeObject_, ImageState::Up, false);
  if (n > 0) SetObjectState(n, ImageState::Active, true);
  // Another menu loaded meanwhile has activated its own object.
  if (generation != menuGeneration_) return;
  activeObject_ = n;
  ProcessMessages();
  activating_ = false;
}

// A sound file found on disk is played first; built-in sound 2 is used only when no file exists
// and the menu has built-in sounds.
void TfrmMenuCls::PlaySelectSound(int n) {
  const auto candidates = core::SelectSoundCandidates(sourceFolder_, currentMenuName_, n);
  if (auto file = core::FirstExistingSound(candidates, drives_)) {
    PlaySoundFile(*file, false);
  } else if (menu_.builtInSounds != 0) {
    PlayBuiltInSound(2);
  }
}

// lastAccessoryTag_ makes a repeat call for the same tag do nothing. A tag outside 1 to
// objectCount, such as the -2 the background sends, shows the menu's default picture if it has
// default text, or hides the animation otherwise.
void TfrmMenuCls::ShowAccessory(int tag) {
  if (tag == lastAccessoryTag_) return;
  lastAccessoryTag_ = tag;
  const bool hasDefault = !menu_.defaultMenuText.empty();
  if (tag < 0 || tag > menu_.objectCount) {
    if (hasDefault) {
      accessoryArea_->SetPicture(PngPixmap(menu_.defaultMenuImage));
    } else {
      accessoryAnimation_->hide();
    }
    return;
  }
  const core::TZVButton& object = menu_.Object(tag);
  if (!object.accessoryText.empty()) {
    accessoryArea_->SetPicture(PngPixmap(object.accessoryImage));
  } else if (hasDefault) {
    accessoryArea_->SetPicture(PngPixmap(menu_.defaultMenuImage));
  } else {
    accessoryAnimation_->hide();
  }
  // The animation is only shown when the object has a first Accessory frame. Its tag avoids
  // loading the same frame again.
  if (HasFrame(tag, ImageState::Accessory, 0)) {
    if (accessoryAnimation_->Tag() != tag) {
      accessoryAnimation_->SetPicture(FramePixmap(tag, ImageState::Accessory, 0));
      accessoryAnimation_->SetTag(tag);
    }
    accessoryAnimation_->show();
  } else {
    accessoryAnimation_->hide();
  }
}

// Objects without controls get no count; AnimateFrames and the accessory step read these counts.
void TfrmMenuCls::CountFrames() {
  for (int n = 1; n <= menu_.objectCount; ++n) {
    if (ObjectControls* controls = Controls(n)) {
      controls->animation.lastFrame = core::CountLastFrames(menu_.Object(n).frames);
    }
  }
}

int TfrmMenuCls::ObjectFrame(int n) const {
  const ObjectControls* controls = Controls(n);
  return controls != nullptr ? controls->animation.frame : 0;
}

ImageState TfrmMenuCls::ObjectState(int n) const {
  const ObjectControls* controls = Controls(n);
  return controls != nullptr ? controls->animation.state : ImageState::Up;
}

// Objects whose frame AdvanceFrame leaves unchanged are skipped. A null pixmap keeps the picture
// already shown.
void TfrmMenuCls::AnimateFrames() {
  const core::RandomSource random = [this] {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  };
  for (int n = 1; n <= menu_.objectCount; ++n) {
    ObjectControls* controls = Controls(n);
    if (controls == nullptr) continue;
    core::ObjectAnimation& animation = controls->animation;
    if (!core::AdvanceFrame(animation, menu_.Object(n).animationMode, random)) continue;
    const QPixmap frame = FramePixmap(n, animation.state, animation.frame);
    if (!frame.isNull()) controls->imgBtn->SetPicture(frame);
  }
  const ObjectControls* current = Controls(currentIndex_);
  if (current == nullptr) return;
  // lastFrame is indexed by state; 0 means the current object has no accessory frames to cycle.
  const int last = current->animation.lastFrame[static_cast<std::size_t>(ImageState::Accessory)];
  if (last == 0) return;
  accessoryFrame_ = core::NextAccessoryFrame(accessoryFrame_, last);
  // The object with the keyboard may not be the one whose accessory picture is up: a hidden
  // picture is not drawn, so its frames stay deflated.
  if (accessoryAnimation_->isHidden()) return;
  const QPixmap frame = FramePixmap(currentIndex_, ImageState::Accessory, accessoryFrame_);
  if (!frame.isNull()) accessoryAnimation_->SetPicture(frame);
}

void TfrmMenuCls::picButton_MouseMove(int n) {
  if (!ready_) return;
  currentIndex_ = n;
  ActivateObject(n);
}

// releasesHandled_ is counted by MouseUp, so a release handled during ProcessMessages shows up
// here as a changed count.
void TfrmMenuCls::picButton_MouseDown(int n) {
  const unsigned generation = menuGeneration_;
  const unsigned releases = releasesHandled_;
  ProcessMessages();
  // The release came in meanwhile (a quick click): the button is up again. If it opened
  // another menu, that menu's object n was never pressed at all.
  if (generation != menuGeneration_ || releases != releasesHandled_) return;
  SetObjectState(n, ImageState::Down, false);
}

// The count goes up first so that a MouseDown waiting in ProcessMessages sees the release. The
// bounds are strict, so the border pixels do not launch: for a 40-pixel-wide picture, only x from
// 1 to 39 runs the button.
void TfrmMenuCls::picButton_MouseUp(int n, QPoint position) {
  ++releasesHandled_;
  SetObjectState(n, ImageState::Active, false);
  const PictureBox* image = ImageControl(n);
  if (image == nullptr) return;
  if (position.x() > 0 && position.x() < image->width() && position.y() > 0 &&
      position.y() < image->height()) {
    // The button pressed and released is the one to run. The current object is normally the
    // same, but focus that arrives with the window's activation can move it in between.
    LaunchButton(n);
  }
}

void TfrmMenuCls::cmdButton_MouseMove(int n) {
  currentIndex_ = n;
  ActivateObject(n);
}

void TfrmMenuCls::cmdButton_GotFocus(int n) {
  currentIndex_ = n;
  ActivateObject(n);
}

// The command runs from timer5_ after 10 ms, not inside the click handler; pendingCommand_ tells
// the timer which object it is.
void TfrmMenuCls::cmdButton_Click(int n) {
  pendingCommand_ = n;
  timer5_->start(10);
}

// While Alt is held, altFlag_ makes every key pass unhandled. On the first Alt press, the last
// window button holding the focus is kept in altFocus_, or 0 if none does. A focus argument of 0
// matches no button, so the redraw moves no focus, and the kept button gets its focus back
// afterwards.
bool TfrmMenuCls::cmdButton_KeyDown(int n, int key) {
  if (altFlag_) return false;
  if (key == Qt::Key_Alt) {
    altFlag_ = true;
    for (int i = 0; i < 3; ++i) ProcessMessages();
    altFocus_ = 0;
    for (int i = 1; i <= menu_.objectCount; ++i) {
      if (QPushButton* button = WindowButton(i); button != nullptr && button->hasFocus()) {
        altFocus_ = i;
      }
    }
    RedrawWindowButtons(0);
    if (QPushButton* focus = WindowButton(altFocus_)) focus->setFocus();
  }
  return btnShortcutKeyDown(n, key);
}

// When no window button had the focus on Alt, object 1 gets it on release.
void TfrmMenuCls::cmdButton_KeyUp(int, int) {
  if (!altFlag_) return;
  altFlag_ = false;
  for (int i = 0; i < 3; ++i) ProcessMessages();
  if (altFocus_ == 0) altFocus_ = 1;
  RedrawWindowButtons(altFocus_);
}

void TfrmMenuCls::RedrawWindowButtons(int focus) {
  // The buttons are drawn again so that their mnemonic underlines follow the Alt key. Qt
  // redraws in place: hiding a focused button would hand the focus (and the active object) on.
  for (int i = 1; i <= menu_.objectCount; ++i) {
    if (!menu_.Object(i).Is(ObjectKind::WindowsButton)) continue;
    WindowButton(i)->update();
    if (i == focus) WindowButton(i)->setFocus();
  }
}

// Setting the tag to -1 makes SetObjectState load the Active picture again, even when the tag
// already read Active.
void TfrmMenuCls::btnShortcut_GotFocus(int n) {
  currentIndex_ = n;
  ActivateObject(n);
  ProcessMessages();
  if (ObjectControls* controls = Controls(n)) controls->imgBtn->SetTag(-1);
  SetObjectState(n, ImageState::Active, false);
}

// Other kinds launch at once. A graphical button shows Down while its command starts, then goes
// back to Active unless a menu was loaded.
void TfrmMenuCls::btnShortcut_Click(int n) {
  const unsigned generation = menuGeneration_;
  currentIndex_ = n;
  ActivateObject(n);
  ProcessMessages();
  if (generation != menuGeneration_ || Controls(n) == nullptr) return;
  if (!menu_.Object(n).Is(ObjectKind::GraphicalButton)) {
    LaunchButton(n);
    return;
  }
  Controls(n)->imgBtn->SetTag(-1);
  SetObjectState(n, ImageState::Down, false);
  ProcessMessages();
  if (generation != menuGeneration_) return;
  LaunchButton(n);
  ProcessMessages();
  // A menu the command opened shows its own objects as it loaded them.
  if (generation != menuGeneration_) return;
  SetObjectState(n, ImageState::Active, false);
}

// A visible picture with a visible shortcut button takes the focus through the shortcut. Otherwise
// the window button takes it, but only if it is visible when requireWindowButtonVisible is set.
void TfrmMenuCls::FocusObject(int n, bool requireWindowButtonVisible, Qt::FocusReason reason) {
  ObjectControls* controls = Controls(n);
  if (controls == nullptr) return;
  // Asked of the window, so that the focus can be given before the window shows.
  const auto shown = [this](const QWidget* control) { return control->isVisibleTo(this); };
  if (shown(controls->imgBtn) && shown(controls->keyBtn)) {
    controls->keyBtn->setFocus(reason);
  } else if (shown(controls->imgBtn)) {
    // A placed text or shape cannot take the focus: its shortcut button is hidden.
    return;
  } else if (!requireWindowButtonVisible || shown(controls->winBtn)) {
    controls->winBtn->setFocus(reason);
  }
}

// Slot 0 of objects_ is skipped, matching object numbers that start at 1.
bool TfrmMenuCls::HasObjectFocus() const {
  const QWidget* focus = focusWidget();
  if (focus == nullptr) return false;
  for (std::size_t n = 1; n < objects_.size(); ++n) {
    if (focus == objects_[n].winBtn || focus == objects_[n].keyBtn) return true;
  }
  return false;
}

// The arrows wrap around. With 5 objects, Left on object 1 goes to 5 and Right on 5 goes to 1. A
// current index of 0 also goes to 5 on Left.
bool TfrmMenuCls::btnShortcutKeyDown(int, int key) {
  const int count = menu_.objectCount;
  if (count < 1) return false;
  if (key == Qt::Key_Left || key == Qt::Key_Up) {
    currentIndex_ = currentIndex_ < 2 ? count : currentIndex_ - 1;
  } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
    currentIndex_ = currentIndex_ < count ? currentIndex_ + 1 : 1;
  } else {
    return false;
  }
  FocusObject(currentIndex_, false);
  return true;
}

// For the keys 1 to 8, shortcut button d gets the focus when visible, and then object n is
// launched unless a menu was loaded meanwhile.
bool TfrmMenuCls::btnShortcutKeyPress(int n, int key) {
  const unsigned generation = menuGeneration_;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    SetObjectState(n, ImageState::Down, false);
    LaunchButton(n);
    ProcessMessages();
    // A menu the command opened shows its own objects as it loaded them.
    if (generation == menuGeneration_) SetObjectState(n, ImageState::Active, false);
    return true;
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_8) {
    const int d = key - Qt::Key_0;
    if (QPushButton* target = ShortcutButton(d); target != nullptr && target->isVisible()) {
      target->setFocus();
    }
    ProcessMessages();
    if (generation == menuGeneration_) LaunchButton(n);
    return true;
  }
  return false;
}

// Wrapping as with the arrow keys, but focus is given only to window buttons that are visible.
void TfrmMenuCls::MouseWheel(bool down) {
  const int count = menu_.objectCount;
  if (count < 1) return;
  if (down) {
    currentIndex_ = currentIndex_ == count ? 1 : currentIndex_ + 1;
  } else {
    currentIndex_ = currentIndex_ == 1 ? count : currentIndex_ - 1;
  }
  FocusObject(currentIndex_, true);
}

// A negative vertical delta, a turn towards the user, moves to the next object.
void TfrmMenuCls::wheelEvent(QWheelEvent* event) {
  HandlerScope scope(*this);
  const int delta = event->angleDelta().y();
  if (delta != 0) MouseWheel(delta < 0);
  event->accept();
}

// dragState_ 2 marks a left-button drag started on the background; dragOrigin_ is the pointer
// position where it began.
void TfrmMenuCls::MenBck_MouseDown(Qt::MouseButton button, QPoint position) {
  if (button != Qt::LeftButton) return;
  dragOrigin_ = position;
  dragState_ = 2;
  setCursor(Qt::SizeAllCursor);
}

// backgroundGuard_ stops nested calls while ActivateObject processes messages. The window moves by
// the pointer's offset from dragOrigin_ only while dragging, and an unchanged position is ignored.
void TfrmMenuCls::MenBck_MouseMove(QPoint position) {
  if (backgroundGuard_) return;
  backgroundGuard_ = true;
  ActivateObject(-1);
  ShowAccessory(-2);
  backgroundGuard_ = false;
  if (position == lastPointer_) return;
  if (dragState_ == 2) {
    move(x() + position.x() - dragOrigin_.x(), y() + position.y() - dragOrigin_.y());
  }
  lastPointer_ = position;
}

// Clearing dragState_ ends the drag, so later moves no longer shift the window.
void TfrmMenuCls::MenBck_MouseUp() {
  dragOrigin_ = QPoint();
  dragState_ = 0;
  unsetCursor();
}

}  // namespace corvale::player
