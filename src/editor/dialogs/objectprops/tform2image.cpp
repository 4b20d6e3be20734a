/*
 * Builds the image page and handles its buttons: loading a picture, going back to its size,
 * locking the aspect ratio, choosing the scaling and previewing the scaled result. The picture
 * lives in frame 0 of the object's Up state and a scaled copy in frame 1. LoadImageFile fills both
 * frames, Preview and OK rescale frame 1 to the object's size, and ShowImage puts either frame
 * into the preview label. Size changes go through the shared fields and bars, with syncing_ set
 * whenever this page writes the fields itself.
 */
#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "core/graphics/rounding.h"
#include "editor/dialogs/filedialogs.h"
#include "editor/dialogs/objectprops/picturefile.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "pictures/pictures.h"

// The image page: the picture at the object's size, loading, original size and scaling.
namespace corvale::editor {

namespace {

// Buttons are not auto-default, so Return still reaches OK instead of the focused page button.
QPushButton* PageButton(QWidget* parent, QBoxLayout* row, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

}  // namespace

// A page's working area with the two size bars beside and below it, as all three pages have.
QWidget* WithSizeBarsForPage(QWidget* page, QWidget* area, std::vector<QScrollBar*>& widthBars,
                             std::vector<QScrollBar*>& heightBars, int number) {
  // The area sits at the top left, the height bar to its right and the width bar below it; number
  // tells the pages' bars apart by object name.
  auto* holder = new QWidget(page);
  auto* grid = new QGridLayout(holder);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* horizontal = new QScrollBar(Qt::Horizontal, holder);
  horizontal->setObjectName(QStringLiteral("HScrollBar%1").arg(number));
  auto* vertical = new QScrollBar(Qt::Vertical, holder);
  vertical->setObjectName(QStringLiteral("VScrollBar%1").arg(number));
  for (QScrollBar* bar : {horizontal, vertical}) bar->setRange(kSizeBarMin, kSizeBarMax);
  grid->addWidget(area, 0, 0);
  grid->addWidget(vertical, 0, 1);
  grid->addWidget(horizontal, 1, 0);
  // The horizontal bar is the width bar and the vertical one the height bar.
  widthBars.push_back(horizontal);
  heightBars.push_back(vertical);
  return holder;
}

QWidget* TForm2::BuildImagePage() {
  auto* page = new QWidget(this);
  page->setObjectName("ImagePage");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  auto* original = PageButton(page, tools, "&Original Size", "cmdOriginalSize");
  chkLockAspect_ = PageButton(page, tools, "&Lock Aspect Ratio", "chkLockAspect");
  chkHighQuality_ =
      PageButton(page, tools, "&High Quality Scaling (Render on OK)", "chkHighQuality");
  auto* preview = PageButton(page, tools, "&Preview", "cmdPreview");
  auto* browse = PageButton(page, tools, "&Browse", "cmdBrowse");
  tools->addStretch(1);
  // The two toggles are checkable push buttons that start from the session's settings.
  chkLockAspect_->setCheckable(true);
  chkHighQuality_->setCheckable(true);
  chkLockAspect_->setChecked(session_.lockAspectRatio);
  chkHighQuality_->setChecked(session_.highQualityScaling);
  layout->addLayout(tools);

  imageArea_ = new QScrollArea(page);
  imageArea_->setObjectName("ImageArea");
  imageArea_->setBackgroundRole(QPalette::Dark);
  auto* canvas = new QWidget;
  // The label sits inside a plain canvas widget so ShowSize can size label and canvas separately;
  // setScaledContents stretches the pixmap to the label.
  imgPreview_ = new QLabel(canvas);
  imgPreview_->setObjectName("imgPreview");
  imgPreview_->setScaledContents(true);
  imgPreview_->move(0, 0);
  imageArea_->setWidget(canvas);
  // The message is a child of the viewport, not of the canvas, so it stays in view while the
  // canvas scrolls; the event filter resizes it with the viewport.
  lblClickBrowse_ = new QLabel(QString::fromLatin1(kClickBrowse), imageArea_->viewport());
  lblClickBrowse_->setObjectName("lblClickBrowse");
  lblClickBrowse_->setAlignment(Qt::AlignCenter);
  imageArea_->viewport()->installEventFilter(this);
  layout->addWidget(WithSizeBarsForPage(page, imageArea_, widthBars_, heightBars_, 1), 1);

  connect(original, &QPushButton::clicked, this, &TForm2::cmdOriginalSize_Click);
  connect(chkLockAspect_, &QPushButton::clicked, this, &TForm2::chkLockAspect_Click);
  connect(chkHighQuality_, &QPushButton::clicked, this, &TForm2::chkHighQuality_Click);
  connect(preview, &QPushButton::clicked, this, &TForm2::cmdPreview_Click);
  connect(browse, &QPushButton::clicked, this, &TForm2::cmdBrowse_Click);
  // Only this page's bars are in the vectors at this point, because the constructor builds this
  // page first.
  for (QScrollBar* bar : widthBars_) {
    connect(bar, &QScrollBar::valueChanged, this, [this](int v) { SizeBar_Change(true, v); });
  }
  for (QScrollBar* bar : heightBars_) {
    connect(bar, &QScrollBar::valueChanged, this, [this](int v) { SizeBar_Change(false, v); });
  }
  return page;
}

void TForm2::ShowImage(const core::Bitmap* frame) {
  const bool present = frame != nullptr && !frame->Empty();
  imgPreview_->setVisible(present);
  lblClickBrowse_->setVisible(!present);
  // Restores the text in case the resizing message is still set.
  lblClickBrowse_->setText(QString::fromLatin1(kClickBrowse));
  lblClickBrowse_->setGeometry(imageArea_->viewport()->rect());
  if (present) {
    // The pixmap is made for the label's device pixel ratio.
    imgPreview_->setPixmap(
        pictures::ScreenPixmap(pictures::FrameImage(*frame), imgPreview_->devicePixelRatioF()));
  } else {
    imgPreview_->clear();
  }
}

QImage TForm2::ImagePreview() const {
  // An empty image when no picture is shown; otherwise the label as drawn, at its shown size.
  if (!imgPreview_->isVisibleTo(this)) return {};
  return imgPreview_->grab().toImage();
}

void TForm2::cmdBrowse_Click() {
  const QString start =
      environment_.imageFolder ? QString::fromStdString(*environment_.imageFolder) : QString();
  const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Open Image..."), start,
                                                      QString::fromLatin1(kPictureFilter), nullptr,
                                                      EditorFileDialogOptions());
  // An empty name means the file dialog was cancelled.
  if (chosen.isEmpty()) return;
  LoadImageFile(chosen);
}

bool TForm2::LoadImageFile(const QString& path) {
  const QFileInfo info(path);
  // A missing file and an unreadable one each end with a message and false, leaving the object and
  // the remembered folder as they were.
  if (!info.exists()) {
    prompter_.ShowMessageBox(
        "The image \"" + info.fileName().toStdString() + "\" could no be found.",
        core::MessageKind::Information, core::MessageButtons::Ok, {});
    return false;
  }
  PictureFile file = ReadPlacedImageFile(path);
  if (file.picture.Empty()) {
    prompter_.ShowMessageBox(file.error, core::MessageKind::Warning, core::MessageButtons::Ok, {});
    return false;
  }
  // The remembered folder changes only after the file gave a picture.
  if (environment_.imageFolder) {
    *environment_.imageFolder = info.absolutePath().toStdString() + "/";
  }
  core::Bitmap picture = std::move(file.picture);
  const int larger = std::max(picture.width, picture.height);
  // A longer side above 800 is scaled down: 1600 by 1200 gets factor 0.5 and becomes 800 by 600,
  // and a side that would round to 0 is kept at 1.
  if (larger > kLargeImageSide) {
    lblClickBrowse_->setText(QString::fromLatin1(kResizingLargeImage));
    lblClickBrowse_->setVisible(true);
    // repaint draws the message at once, before the resampling blocks the event loop.
    lblClickBrowse_->repaint();
    const double factor = static_cast<double>(kLargeImageSide) / larger;
    const auto side = [factor](int v) {
      return std::max(1, static_cast<int>(core::RoundHalfEven(v * factor)));
    };
    core::Bitmap resampled;
    session_.scaler.ScaleSmooth(picture, resampled, side(picture.width), true,
                                side(picture.height));
    picture = std::move(resampled);
    lblClickBrowse_->setText(QString::fromLatin1(kClickBrowse));
  }
  // Frame 1 must receive its copy first, because frame 0 then takes the picture by move.
  work_.frames.Set(core::ImageState::Up, 1, picture);
  work_.frames.Set(core::ImageState::Up, 0, std::move(picture));
  const core::Bitmap* loaded = work_.frames.Get(core::ImageState::Up, 0);
  // The object takes the picture's size after any resampling, so a 1600 by 1200 file gives 800 by
  // 600.
  work_.width = loaded->width;
  work_.height = loaded->height;
  // syncing_ keeps these setText calls out of SizeEdited, so Lock Aspect Ratio does not derive a
  // side from half-set values.
  syncing_ = true;
  txtWidth_->setText(QString::number(work_.width));
  txtHeight_->setText(QString::number(work_.height));
  syncing_ = false;
  // Frame 1 now holds the unscaled picture, so no scaled preview is on show.
  previewShown_ = false;
  ShowImage(loaded);
  ShowSize();
  return true;
}

void TForm2::cmdOriginalSize_Click() {
  const core::Bitmap* picture = work_.frames.Get(core::ImageState::Up, 0);
  if (picture == nullptr || picture->Empty()) {
    // Without a picture there is no size to go back to, so the button only beeps.
    QApplication::beep();
    return;
  }
  // Original means frame 0's size, which for a resampled large picture is the reduced size.
  work_.width = picture->width;
  work_.height = picture->height;
  syncing_ = true;
  txtWidth_->setText(QString::number(work_.width));
  txtHeight_->setText(QString::number(work_.height));
  syncing_ = false;
  ShowSize();
}

void TForm2::chkLockAspect_Click(bool on) {
  session_.lockAspectRatio = on;
  chkLockAspect_->setChecked(on);
  // Turning the lock on derives the height from the current width; turning it off changes no size.
  if (on) ApplySize(true);
}

void TForm2::chkHighQuality_Click(bool on) {
  session_.highQualityScaling = on;
  chkHighQuality_->setChecked(on);
}

void TForm2::cmdPreview_Click() {
  const core::Bitmap* picture = work_.frames.Get(core::ImageState::Up, 0);
  if (picture == nullptr || picture->Empty()) {
    QApplication::beep();
    return;
  }
  // Scales exactly as OK does, then shows frame 1 and sets previewShown_, which makes a later
  // locked resize show frame 0 again.
  core::Bitmap scaled;
  if (session_.highQualityScaling) {
    session_.scaler.ScaleSmooth(*picture, scaled, work_.width, true, work_.height);
  } else {
    session_.scaler.ScaleFast(*picture, scaled, work_.width, true, work_.height);
  }
  work_.frames.Set(core::ImageState::Up, 1, std::move(scaled));
  ShowImage(work_.frames.Get(core::ImageState::Up, 1));
  previewShown_ = true;
}

}  // namespace corvale::editor
