// Button Properties: the state boxes and the operations on the frames.
#include "editor/dialogs/buttonprops/propertiesshared.h"
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

namespace corvale::editor {

using namespace buttonprops;

// ---- state boxes and frames ----

void TfrmPropertiesCls::DrawStateBox(int state) {
  // The caller passes a state from 0 to kImageStates-1, the same index that picState_ and
  // currentFrame_ use, so the box and the frame shown always belong to one state.
  QLabel* box = picState_[static_cast<std::size_t>(state)];
  const int frame = currentFrame_[static_cast<std::size_t>(state)];
  const core::Bitmap* picture = record_.frames.Get(StateOf(state), frame);
  // An absent or empty frame clears the pixmap and shows the hint text, so the box still tells the
  // user how to give that state a picture.
  if (picture == nullptr || picture->Empty()) {
    box->setPixmap({});
    box->setText(U("(Right-click to set)"));
    return;
  }
  // The canvas is allocated in device pixels (logical size times ratio) and then tagged with that
  // ratio, so at ratio 2 it has twice the pixels on each side yet lays out at kStateBoxWidth by
  // kStateBoxHeight.
  const qreal ratio = box->devicePixelRatioF();
  QImage canvas(QSize(kStateBoxWidth, kStateBoxHeight) * ratio, QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  // The dark fill shows wherever PlaceInStateBox leaves the picture short of the box edges.
  canvas.fill(palette().color(QPalette::Dark));
  const BoxPlacement place = PlaceInStateBox(picture->width, picture->height);
  {
    // The painter lives in its own block so that painting has ended before the canvas is turned
    // into a pixmap below.
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(place.left, place.top, place.width, place.height),
                      pictures::FrameImage(*picture));
  }
  box->setPixmap(QPixmap::fromImage(canvas));
}

void TfrmPropertiesCls::DrawStateBoxes() {
  for (int s = 0; s < core::kImageStates; ++s) DrawStateBox(s);
}

void TfrmPropertiesCls::SelectState(int state) {
  currentState_ = state;
  AfterImageOperation();
}

void TfrmPropertiesCls::AfterImageOperation() {
  // Frames are held zero-based but shown one-based, so frame 0 displays as "1".
  txtFrame_->setText(QString::number(CurrentFrame() + 1));
  txtStateName_->setText(U(kStateNames[static_cast<std::size_t>(currentState_)]));
  for (int s = 0; s < core::kImageStates; ++s) {
    // The selection marker: the current state's box gets a highlighted frame.
    QPalette palette = stateFrames_[static_cast<std::size_t>(s)]->palette();
    palette.setColor(QPalette::WindowText, s == currentState_ ? palette.color(QPalette::Highlight)
                                                              : palette.color(QPalette::Mid));
    stateFrames_[static_cast<std::size_t>(s)]->setPalette(palette);
  }
  // Only the current state's box is redrawn; work that changes other states has to call
  // DrawStateBoxes, as AutoFillClick does.
  DrawStateBox(currentState_);
}

// BuildGraphicalPanel installs this dialog as the event filter on every state box; presses and
// double-clicks on a box are consumed here, and all other events or widgets go on to QDialog.
bool TfrmPropertiesCls::eventFilter(QObject* watched, QEvent* event) {
  for (int s = 0; s < core::kImageStates; ++s) {
    if (watched != picState_[static_cast<std::size_t>(s)]) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Any press selects the state first, so the image commands below act on the clicked box and
      // not on the one selected before.
      SelectState(s);
      if (mouse->button() == Qt::RightButton) {
        // Shift + right-click inserts a new frame; a plain right-click replaces the current one.
        if (mouse->modifiers() == Qt::ShiftModifier) {
          SetNewImage();
        } else {
          SetCurrentImage();
        }
      }
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      SelectState(s);
      SetCurrentImage();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Adding 3 modulo 4 steps back without going negative: from state 0, (0 + 3) % 4 = 3 wraps to the
// last state.
void TfrmPropertiesCls::PreviousImageType() { SelectState((currentState_ + 3) % 4); }
void TfrmPropertiesCls::NextImageType() { SelectState((currentState_ + 1) % 4); }

void TfrmPropertiesCls::FirstFrame() {
  currentFrame_[static_cast<std::size_t>(currentState_)] = 0;
  AfterImageOperation();
}

void TfrmPropertiesCls::PreviousFrameClick() {
  // PreviousFrame works from the index alone; the returned frame is stored whether or not it
  // beeps.
  const FrameStep step = PreviousFrame(CurrentFrame());
  if (step.beep) QApplication::beep();
  currentFrame_[static_cast<std::size_t>(currentState_)] = step.frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::NextFrameClick() {
  // NextFrame is given the frame store so it can check which frames exist; it may beep, return a
  // message, or both.
  const FrameStep step = NextFrame(record_.frames, StateOf(currentState_), CurrentFrame());
  if (step.beep) QApplication::beep();
  if (!step.message.empty()) Tell(step.message);
  currentFrame_[static_cast<std::size_t>(currentState_)] = step.frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::LastFrameClick() {
  currentFrame_[static_cast<std::size_t>(currentState_)] =
      LastFrame(record_.frames, StateOf(currentState_));
  AfterImageOperation();
}

void TfrmPropertiesCls::StoreFrame(ImageState state, int frame, core::Bitmap picture) {
  // The Up state's frame 0 sets the Width and Height fields on the Position tab, so the button
  // size follows the first Up picture.
  if (state == ImageState::Up && frame == 0) {
    txtWidth_->setText(QString::number(picture.width));
    txtHeight_->setText(QString::number(picture.height));
  }
  record_.frames.Set(state, frame, std::move(picture));
}

std::optional<core::Bitmap> TfrmPropertiesCls::OpenImage() {
  // Returns nothing when no chooser is set, the choice is cancelled or empty, the file is missing
  // or it cannot be read; the last two also inform the user.
  if (!setup_.chooseImage) return std::nullopt;
  const std::optional<std::string> chosen = setup_.chooseImage(this, setup_.lastImageFolder);
  if (!chosen || chosen->empty()) return std::nullopt;
  const std::filesystem::path path(*chosen);
  lastImageName_ = path.filename().string();
  std::string folder = path.parent_path().string();
  // The trailing slash keeps lastImageFolder a folder prefix; it is saved before the read, so a
  // failed read still remembers the folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  setup_.lastImageFolder = folder;
  ImageFileResult read = ReadButtonImage(*chosen);
  if (read.missing) {
    Tell(ImageNotFoundMessage(lastImageName_));
    return std::nullopt;
  }
  if (!read.error.empty()) {
    Ask(read.error, MessageKind::Error);
    return std::nullopt;
  }
  return std::move(read.picture);
}

void TfrmPropertiesCls::SetCurrentImage() {
  std::optional<core::Bitmap> picture = OpenImage();
  if (!picture) return;
  StoreFrame(StateOf(currentState_), CurrentFrame(), std::move(*picture));
  AfterImageOperation();
}

void TfrmPropertiesCls::SetNewImage() {
  std::optional<core::Bitmap> picture = OpenImage();
  if (!picture) return;
  const ImageState state = StateOf(currentState_);
  // The size is taken before the picture is moved into the store on the next line, since its
  // fields cannot be read after the move.
  const QSize size(picture->width, picture->height);
  // The returned index of the inserted picture becomes the current frame, and the Up frame 0 check
  // below mirrors StoreFrame.
  const int frame = InsertFrameAfter(record_.frames, state, CurrentFrame(), std::move(*picture));
  if (state == ImageState::Up && frame == 0) {
    txtWidth_->setText(QString::number(size.width()));
    txtHeight_->setText(QString::number(size.height()));
  }
  currentFrame_[static_cast<std::size_t>(currentState_)] = frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::MoveImageBack() {
  const FrameStep step = MoveFrameBack(record_.frames, StateOf(currentState_), CurrentFrame());
  if (!step.message.empty()) Tell(step.message);
  currentFrame_[static_cast<std::size_t>(currentState_)] = step.frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::MoveImageForward() {
  const FrameStep step = MoveFrameForward(record_.frames, StateOf(currentState_), CurrentFrame());
  if (!step.message.empty()) Tell(step.message);
  currentFrame_[static_cast<std::size_t>(currentState_)] = step.frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::DeleteCurrentImage() {
  // DeleteFrame returns the index to show once the frame is gone.
  currentFrame_[static_cast<std::size_t>(currentState_)] =
      DeleteFrame(record_.frames, StateOf(currentState_), CurrentFrame());
  AfterImageOperation();
}

void TfrmPropertiesCls::CopyCurrentImage() {
  const core::Bitmap* picture = record_.frames.Get(StateOf(currentState_), CurrentFrame());
  if (picture == nullptr || picture->Empty()) {
    Tell(kNoImageSelected);
    return;
  }
  QApplication::clipboard()->setImage(pictures::FrameImage(*picture));
}

void TfrmPropertiesCls::MakeOriginalSize() {
  // Resets Width and Height to the first Up frame's own size; nothing changes if that frame is
  // absent or empty.
  const core::Bitmap* picture = record_.frames.Get(ImageState::Up, 0);
  if (picture == nullptr || picture->Empty()) return;
  txtWidth_->setText(QString::number(picture->width));
  txtHeight_->setText(QString::number(picture->height));
}

void TfrmPropertiesCls::AutoFillClick() {
  ShowTipOnce(5);
  if (!setup_.chooseImage) return;
  const std::optional<std::string> chosen = setup_.chooseImage(this, setup_.lastImageFolder);
  // A cancelled chooser returns silently, while an empty name is reported, unlike OpenImage, which
  // treats both the same.
  if (!chosen) return;
  if (chosen->empty()) {
    Tell(kMustSelectFile);
    return;
  }
  const std::filesystem::path path(*chosen);
  const std::filesystem::path folder = path.parent_path();
  std::string folderText = folder.string();
  if (!folderText.empty() && folderText.back() != '/') folderText += '/';
  setup_.lastImageFolder = folderText;
  lastImageName_ = path.filename().string();
  const AutoFillResult result =
      AutoFill(record_.frames, lastImageName_, [&](const std::string& name) {
        AutoFillRead read;
        const std::filesystem::path file = folder / name;
        std::error_code error;
        // A name that is not a regular file, including one whose check fails with an error code,
        // comes back as not found instead of throwing.
        if (!std::filesystem::is_regular_file(file, error)) return read;
        read.found = true;
        // A file that exists but has an unreadable name is marked found with an error, so AutoFill
        // can report it.
        if (!IsImageFileName(name)) {
          read.error = "The file \"" + name + "\" is not a picture this editor can read.";
          return read;
        }
        ImageFileResult image = ReadButtonImage(file.string());
        if (image.missing) {
          read.found = false;
        } else if (!image.error.empty()) {
          read.error = image.error;
        } else {
          read.picture = std::move(image.picture);
        }
        return read;
      });
  // Unlike MakeOriginalSize, this does not test the Up frame for emptiness before copying its
  // size.
  if (const core::Bitmap* up = record_.frames.Get(ImageState::Up, 0)) {
    txtWidth_->setText(QString::number(up->width));
    txtHeight_->setText(QString::number(up->height));
  }
  if (!result.error.empty()) {
    Ask(result.error, MessageKind::Error);
  }
  // AutoFill may have changed any state, so every state returns to frame 0, Up becomes current and
  // all boxes are redrawn.
  currentFrame_.fill(0);
  currentState_ = static_cast<int>(ImageState::Up);
  DrawStateBoxes();
  AfterImageOperation();
  // The user sees either the error or the summary report, never both.
  if (result.error.empty()) Tell(result.report);
}

}  // namespace corvale::editor
