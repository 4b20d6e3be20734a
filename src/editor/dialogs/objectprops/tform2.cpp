/*
 * Edits a copy of one placed object in a modal dialog whose stacked pages serve images, texts and
 * shapes, with a shared bottom row of position and size fields. The constructor builds every page,
 * then Form_Load fills the controls from the copy and picks the page by kind while loading_ keeps
 * the change handlers quiet. Size edits from the fields or the scroll bars meet in SizeEdited and
 * ApplySize, and ShowSize pushes the size back to every bar and preview under syncing_ so the
 * controls do not echo each other. OK renders the final picture for the kind into the copy and
 * stores it as the result; Cancel leaves the result empty.
 */
#include "editor/dialogs/objectprops/tform2.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "core/graphics/rounding.h"
#include "core/graphics/shaperender.h"
#include "editor/dialogs/objectprops/tform5.h"
#include "richtext/renderpng.h"
#include "richtext/richedit.h"

namespace corvale::editor {

namespace {

using core::ObjectKind;

// The editor's shadow depths run from 0 (none) to 5.
constexpr int kMaxShadowDepth = 5;

}  // namespace

// Kinds outside the three placed kinds, unknown values included, get the generic caption.
const char* ObjectPropsCaption(std::int32_t kind) {
  switch (static_cast<ObjectKind>(kind)) {
    case ObjectKind::PlacedImage:
      return "Image Properties...";
    case ObjectKind::PlacedText:
      return "Text Properties...";
    case ObjectKind::PlacedShape:
      return "Shape Properties...";
    default:
      return "Object Properties...";
  }
}

// Returns otherSide unchanged when the picture's other side is zero or negative. Otherwise, with a
// 640 by 480 picture and the width set to 300, the height is 480 / 640 * 300 = 225; a ratio giving
// 2.5 rounds to 2 and one giving 3.5 to 4, and the result is kept within 1..kMaxObjectSide.
int AspectSide(int pictureSide, int pictureOtherSide, int otherSide) {
  if (pictureOtherSide <= 0) return otherSide;
  const double side = static_cast<double>(pictureSide) / pictureOtherSide * otherSide;
  return static_cast<int>(std::clamp(core::RoundHalfEven(side), 1.0, double{kMaxObjectSide}));
}

TForm2::TForm2(const core::TZVButton& object, ObjectPropsEnvironment environment,
               ObjectPropsSession& session, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      work_(object),
      environment_(std::move(environment)),
      session_(session),
      prompter_(prompter) {
  setObjectName("TForm2");
  setWindowTitle(QString::fromLatin1(ObjectPropsCaption(work_.kind)));
  setSizeGripEnabled(true);
  resize(720, 520);
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  // The pages are added in the order image, text, shape, which gives the indexes 0, 1 and 2 that
  // Form_Load selects.
  pages_->addWidget(BuildImagePage());
  pages_->addWidget(BuildTextPage());
  pages_->addWidget(BuildShapePage());
  layout->addWidget(pages_, 1);
  layout->addWidget(BuildBottomRow());

  // The 10 ms timer is started only by Form_Load for shapes; it drives the redraw countdown in
  // Timer1_Timer.
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(10);
  connect(timer1_, &QTimer::timeout, this, &TForm2::Timer1_Timer);
  CreateThumbnails();
  // Form_Load comes last because it fills controls that every Build call above must already have
  // made.
  Form_Load();
}

TForm2::~TForm2() = default;

QWidget* TForm2::BuildBottomRow() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each field gets its label as buddy, so the ampersand in the caption gives a keyboard shortcut
  // to the field.
  auto edit = [&](const char* caption, const char* name, bool readOnly) {
    auto* label = new QLabel(QString::fromLatin1(caption), row);
    auto* field = new QLineEdit(row);
    field->setObjectName(name);
    field->setReadOnly(readOnly);
    field->setMaximumWidth(64);
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    return field;
  };
  // Left and Top tell where the object stands; it is moved on the canvas, not here.
  txtLeft_ = edit("Left:", "txtLeft", true);
  txtTop_ = edit("Top:", "txtTop", true);
  txtWidth_ = edit("&Width:", "txtWidth", false);
  txtHeight_ = edit("&Height:", "txtHeight", false);
  layout->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("&OK"), row);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), row);
  cancel->setObjectName("cmdCancel");
  layout->addWidget(ok);
  layout->addWidget(cancel);
  // Typing and setText both fire textChanged; SizeEdited ignores the calls made while loading_ or
  // syncing_ is set.
  connect(txtWidth_, &QLineEdit::textChanged, this, &TForm2::txtWidth_Change);
  connect(txtHeight_, &QLineEdit::textChanged, this, &TForm2::txtHeight_Change);
  connect(ok, &QPushButton::clicked, this, &TForm2::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &TForm2::cmdCancel_Click);
  return row;
}

void TForm2::Form_Load() {
  // loading_ keeps the setText calls below from reaching SizeEdited and writing the same values
  // back into work_.
  loading_ = true;
  txtLeft_->setText(QString::number(work_.left));
  txtTop_->setText(QString::number(work_.top));
  txtWidth_->setText(QString::number(work_.width));
  txtHeight_->setText(QString::number(work_.height));
  switch (static_cast<ObjectKind>(work_.kind)) {
    case ObjectKind::PlacedText: {
      pages_->setCurrentIndex(1);
      // An object with no text yet starts from the template RTF.
      richtext::SetRichText(*richEdit1_, work_.accessoryText.empty()
                                             ? std::string_view(kTemplateRtf)
                                             : std::string_view(work_.accessoryText));
      // White is the preview backdrop when there is no menu or no menu background; the average is
      // unpacked with red in the lowest byte.
      std::uint32_t average = 0xFFFFFF;
      if (const core::Bitmap* background =
              environment_.menu ? environment_.menu->Background() : nullptr) {
        average = core::AverageColor(*background, work_.left, work_.top, work_.height, work_.width);
      }
      ShowTextBackground(QColor(average & 0xFF, (average >> 8) & 0xFF, (average >> 16) & 0xFF));
      RichEdit1_SelectionChange();
      break;
    }
    case ObjectKind::PlacedShape:
      pages_->setCurrentIndex(2);
      ShowShapeValues();
      RenderShapePreview();
      // Only the shape page runs the timer.
      timer1_->start();
      break;
    default:
      pages_->setCurrentIndex(0);
      ShowImage(work_.frames.Get(core::ImageState::Up, 0));
      break;
  }
  loading_ = false;
  // ShowSize runs after loading_ is cleared; it sets syncing_ itself while moving the bars.
  ShowSize();
  // Return confirms from the size edits; a text is typed straight away.
  if (work_.Is(ObjectKind::PlacedText)) {
    richEdit1_->setFocus();
  } else {
    txtWidth_->setFocus();
  }
  if (work_.Is(ObjectKind::PlacedShape)) {
    // The remembered range is 1-based and clamped to 1..kPresetRanges, while the combo box is
    // 0-based, so range 2 is index 1.
    cboRange_->setCurrentIndex(std::clamp(session_.presetRange, 1, kPresetRanges) - 1);
    LoadRange(cboRange_->currentIndex() + 1);
  }
}

std::optional<core::TZVButton> TForm2::Run() {
  // A dialog already on screen becomes modal only when shown again.
  if (isVisible()) hide();
  // exec blocks until accept or reject; result_ is filled only by cmdOK_Click and cleared by
  // cmdCancel_Click.
  exec();
  return result_;
}

void TForm2::txtWidth_Change() { SizeEdited(true); }
void TForm2::txtHeight_Change() { SizeEdited(false); }

void TForm2::SizeEdited(bool widthEdited) {
  // Calls caused by the dialog's own setText are ignored here.
  if (loading_ || syncing_) return;
  QLineEdit* edit = widthEdited ? txtWidth_ : txtHeight_;
  const QString text = edit->text().trimmed();
  if (text.isEmpty()) return;  // the author is typing a new number
  bool number = false;
  const int value = text.toInt(&number);
  // A non-number or a side outside 1..kMaxObjectSide beeps and puts back the last accepted value,
  // so typing 10000 restores the previous width; syncing_ keeps that restore from coming back
  // here.
  if (!number || value < 1 || value > kMaxObjectSide) {
    QApplication::beep();
    syncing_ = true;
    edit->setText(QString::number(widthEdited ? work_.width : work_.height));
    syncing_ = false;
    return;
  }
  (widthEdited ? work_.width : work_.height) = value;
  ApplySize(widthEdited);
}

void TForm2::SizeBar_Change(bool width, int value) {
  if (loading_ || syncing_) return;
  (width ? txtWidth_ : txtHeight_)->setText(QString::number(value));
}

void TForm2::ApplySize(bool widthEdited) {
  const core::Bitmap* picture = work_.frames.Get(core::ImageState::Up, 0);
  // Only a placed image with a picture and Lock Aspect Ratio on gets the other side derived: a 640
  // by 480 picture with width 320 gives height 240.
  if (session_.lockAspectRatio && work_.Is(ObjectKind::PlacedImage) && picture != nullptr &&
      !picture->Empty()) {
    // A scaled preview made for the old size is replaced by frame 0.
    if (previewShown_) ShowImage(picture);
    // syncing_ keeps the other field's setText from reaching SizeEdited and deriving the first
    // side back.
    syncing_ = true;
    if (widthEdited) {
      work_.height = AspectSide(picture->height, picture->width, work_.width);
      txtHeight_->setText(QString::number(work_.height));
    } else {
      work_.width = AspectSide(picture->width, picture->height, work_.height);
      txtWidth_->setText(QString::number(work_.width));
    }
    syncing_ = false;
  }
  ShowSize();
}

void TForm2::ShowSize() {
  syncing_ = true;
  // Sides above 800 or below 2 show as the bar's limit; syncing_ keeps the bars' valueChanged from
  // writing the clamped value back into the fields.
  for (QScrollBar* bar : widthBars_)
    bar->setValue(std::clamp(work_.width, kSizeBarMin, kSizeBarMax));
  for (QScrollBar* bar : heightBars_) {
    bar->setValue(std::clamp(work_.height, kSizeBarMin, kSizeBarMax));
  }
  syncing_ = false;
  if (work_.Is(ObjectKind::PlacedImage)) {
    // One picture pixel per screen pixel, as the canvas shows it.
    const qreal ratio = imgPreview_->devicePixelRatioF() > 0 ? imgPreview_->devicePixelRatioF() : 1;
    const QSize shown(std::max(1, qRound(work_.width / ratio)),
                      std::max(1, qRound(work_.height / ratio)));
    imgPreview_->setFixedSize(shown);
    // The canvas is at least the viewport less 4 pixels and grows with the preview, so the scroll
    // area can reach the preview's edges.
    imgPreview_->parentWidget()->setFixedSize(std::max(shown.width(), imageArea_->width() - 4),
                                              std::max(shown.height(), imageArea_->height() - 4));
  } else if (work_.Is(ObjectKind::PlacedText)) {
    richEdit1_->setFixedSize(work_.width, work_.height);
  } else if (work_.Is(ObjectKind::PlacedShape)) {
    // Each size change restarts the countdown, so the shape is redrawn once the size has stayed
    // still rather than on every step.
    shapeCountdown_ = kShapeRedrawTicks;
  }
}

void TForm2::Timer1_Timer() {
  // -1 means no redraw is pending. From 20 the ticks count down to 0, the next tick renders and
  // leaves -1, so a render comes 21 ticks (about 210 ms) after the last change.
  if (shapeCountdown_ < 0) return;
  if (shapeCountdown_ == 0) RenderShapePreview();
  --shapeCountdown_;
}

void TForm2::cmdOK_Click() {
  cancelled_ = false;
  // The rounding window is closed together with the dialog.
  if (edgeRounding_ != nullptr) edgeRounding_->close();
  if (work_.Is(ObjectKind::PlacedText)) {
    work_.accessoryText = richtext::GetRichText(*richEdit1_);
    // Drawn as the canvas and `corvale rerender` draw placed texts: on the menu's backdrop
    // colour with its shadow depth, at the object's size.
    const std::uint32_t backdrop =
        environment_.menu ? environment_.menu->accessoryBackColour.Colour() : 0;
    // With no menu the text is drawn on colour 0 without shadow; the menu's depth is held to
    // 0..kMaxShadowDepth.
    const int depth =
        environment_.menu ? std::clamp(environment_.menu->accessoryShadow, 0, kMaxShadowDepth) : 0;
    work_.objectImage = richtext::RenderRichTextPng(work_.accessoryText, work_.width, backdrop,
                                                    depth, work_.height);
  }
  if (work_.Is(ObjectKind::PlacedImage)) {
    // Frame 0 keeps the loaded picture and frame 1 receives it scaled to the object's size; with
    // no picture nothing is scaled.
    const core::Bitmap* picture = work_.frames.Get(core::ImageState::Up, 0);
    if (picture != nullptr && !picture->Empty()) {
      core::Bitmap scaled;
      if (session_.highQualityScaling) {
        session_.scaler.ScaleSmooth(*picture, scaled, work_.width, true, work_.height);
      } else {
        session_.scaler.ScaleFast(*picture, scaled, work_.width, true, work_.height);
      }
      work_.frames.Set(core::ImageState::Up, 1, std::move(scaled));
    }
  }
  // Shapes are rendered from work_'s own values.
  if (work_.Is(ObjectKind::PlacedShape)) core::RenderShape(work_);
  // result_ gets a copy of work_ after the rendering for its kind.
  result_ = work_;
  accept();
}

void TForm2::cmdCancel_Click() {
  cancelled_ = true;
  // result_ is cleared so Run returns nothing.
  result_.reset();
  if (edgeRounding_ != nullptr) edgeRounding_->close();
  reject();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  // lblClickBrowse_'s parent is the image area's viewport, so the message is kept covering the
  // whole visible area.
  if (event->type() == QEvent::Resize && watched == lblClickBrowse_->parentWidget()) {
    lblClickBrowse_->setGeometry(lblClickBrowse_->parentWidget()->rect());
  }
  if (event->type() == QEvent::Resize && watched == presetStrip_) FitPresetStrip();
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress) {
    // Thumbnails are matched by position, giving preset numbers from 1. A press runs the enter
    // handler before the click handler and is consumed, while Enter is passed on.
    for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
      if (watched != thumbnails_[i]) continue;
      const int number = static_cast<int>(i) + 1;
      if (event->type() == QEvent::Enter) {
        PresetImg_Enter(number);
      } else {
        PresetImg_Enter(number);
        PresetImg_Click(number);
      }
      return event->type() == QEvent::MouseButtonPress;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace corvale::editor
