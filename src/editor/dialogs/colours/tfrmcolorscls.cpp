/*
 * Runs the colour drop-down, which keeps one working colour in channels_ and shows it through the
 * preview, the channel swatches, the edits and the bars. Swatch presses, drags on the field,
 * typing, bar moves and the picker all change that colour through SetEditColour or ShowEditColour.
 * The first kPaletteSwatches swatches come from LoadSwatchPalette and the rest from customs_, a
 * local copy of the custom colours. That copy goes back into values_ only on Accept or Reset All.
 * The constructor builds every control once, and cmdCustom_Click only switches the fixed size
 * between kSwatchPanelSize and kFullWindowSize.
 */
#include "editor/dialogs/colours/tfrmcolorscls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "core/foundation/prompter.h"
#include "core/graphics/colourfield.h"
#include "core/graphics/palette.h"
#include "editor/dialogs/colours/colourrules.h"
#include "editor/dialogs/colours/tfrmclrpickcls.h"
#include "platform/qtprompter.h"

namespace corvale::editor {

// Shown by cmdPick_Click when the request carries no picture to pick from.
inline constexpr const char* kNoPictureToPick =
    "There is currently no background image to pick from.";

// One swatch of the panel: a colour with a thin border, reporting press and release.
class ColourSwatch final : public QWidget {
 public:
  // The object name pads the number to three digits, so swatch 7 becomes "Color007". The tooltip
  // is the bare number, and SwatchRect places the swatch in its parent.
  ColourSwatch(int number, QWidget* parent) : QWidget(parent), number_(number) {
    setObjectName(QStringLiteral("Color%1").arg(number, 3, 10, QLatin1Char('0')));
    setToolTip(QString::number(number));
    setGeometry(SwatchRect(number));
  }
  void SetColour(QRgb colour) {
    colour_ = colour;
    update();
  }
  QRgb Colour() const { return colour_; }
  // Callbacks get the swatch's own number. Only the left button reports, and a callback left unset
  // is skipped.
  std::function<void(int)> pressed;
  std::function<void(int)> released;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(colour_));
    painter.setPen(palette().color(QPalette::Shadow));
    // The border rectangle is shrunk by one pixel so that its right and bottom edges fall inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && pressed) pressed(number_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && released) released(number_);
  }

 private:
  int number_;
  // Black until ShowPalette sets the real colour.
  QRgb colour_ = qRgb(0, 0, 0);
};

// The colour field as the saturation slider shows it; press and drag pick from it.
class ColourFieldView final : public QWidget {
 public:
  explicit ColourFieldView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgColourField"));
    // The fixed size keeps widget coordinates equal to field pixels, so the points passed to
    // pressed and dragged index the bitmap directly.
    setFixedSize(core::kColourFieldWidth, core::kColourFieldHeight);
    setCursor(Qt::CrossCursor);
  }
  void SetImage(const QImage& image) {
    image_ = image;
    update();
  }
  std::function<void(QPoint)> pressed;
  std::function<void(QPoint)> dragged;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && pressed) pressed(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // buttons() gives the buttons held during the move, so a drag reports only while the left
    // button is down.
    if ((event->buttons() & Qt::LeftButton) && dragged) dragged(event->position().toPoint());
  }

 private:
  QImage image_;
};

namespace {

constexpr QSize kFullWindowSize{546, 366};
constexpr int kFieldLeft = 160;
constexpr const char* kChannelNames[] = {"&Red:", "&Green:", "&Blue:"};
constexpr const char* kEditNames[] = {"edtRed", "edtGreen", "edtBlue"};
constexpr const char* kBarNames[] = {"udRed", "udGreen", "udBlue"};

// Copies each pixel of the bitmap and ORs in 0xFF000000 so every pixel is fully opaque in the
// RGB32 image.
QImage ToImage(const core::Bitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) line[x] = bitmap.At(x, y) | 0xFF000000u;
  }
  return image;
}

// Keeps one channel and zeroes the others, so ChannelColour(1, 200) gives qRgb(0, 200, 0) for the
// green channel's swatch.
QRgb ChannelColour(int channel, int amount) {
  return qRgb(channel == 0 ? amount : 0, channel == 1 ? amount : 0, channel == 2 ? amount : 0);
}

// Paints the label through a style sheet: the colour's "#rrggbb" name as the background, with a
// one-pixel shadow border.
void Fill(QLabel* label, QRgb colour) {
  label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid palette(shadow);")
                           .arg(QColor(colour).name()));
}

}  // namespace

// Order matters here. customs_ is filled before ShowPalette paints the custom swatches from it.
// BuildFullWindow creates the edits, bars and slider before SetEditColour writes to them and
// before RebuildDisplay reads the saturation.
TfrmColorsCls::TfrmColorsCls(ColourValues& values, const ColourRequest& request)
    : DropDownWindow(request.anchor), values_(values), request_(request) {
  setObjectName(QStringLiteral("frmColors"));
  setWindowTitle(QStringLiteral("Colors"));
  // Tests replace this to count beeps, and edtChannel_Change calls it only while it is set.
  beep = [] { platform::Beep(); };
  // Stored custom colours are forced opaque, so comparing them with swatch and edit colours
  // ignores alpha.
  for (std::size_t k = 0; k < customs_.size(); ++k)
    customs_[k] = values_.customColours[k] | 0xFF000000u;
  field_ = core::BuildColourField();
  greyRamp_ = core::BuildGreyRamp();
  BuildSwatchPanel();
  BuildFullWindow();
  ShowPalette();
  SetEditColour(values_.currentColor);
  Select(FindSwatch(palette_, customs_, values_.currentColor));
  RebuildDisplay();
  // The window always opens as the small swatch panel, with full_ false.
  setFixedSize(kSwatchPanelSize);
}

void TfrmColorsCls::BuildSwatchPanel() {
  // Swatch numbers run from 1 to kSwatchCount and sit at index n - 1. Number 0 is kept for
  // "nothing selected".
  for (int n = 1; n <= kSwatchCount; ++n) {
    auto* swatch = new ColourSwatch(n, this);
    swatch->pressed = [this](int number) { Color_MouseDown(number); };
    swatch->released = [this](int number) { Color_MouseUp(number); };
    swatches_[static_cast<std::size_t>(n - 1)] = swatch;
  }
  prevPalette_ = new QToolButton(this);
  prevPalette_->setObjectName(QStringLiteral("cmdPrevPalette"));
  prevPalette_->setArrowType(Qt::LeftArrow);
  prevPalette_->setToolTip(QStringLiteral("Previous palette"));
  prevPalette_->setGeometry(3, 125, 22, 24);
  nextPalette_ = new QToolButton(this);
  nextPalette_->setObjectName(QStringLiteral("cmdNextPalette"));
  nextPalette_->setArrowType(Qt::RightArrow);
  nextPalette_->setToolTip(QStringLiteral("Next palette"));
  nextPalette_->setGeometry(27, 125, 22, 24);
  custom_ = new QPushButton(QStringLiteral("C&ustom Colors"), this);
  custom_->setObjectName(QStringLiteral("cmdCustom"));
  custom_->setGeometry(53, 125, 102, 24);
  connect(prevPalette_, &QToolButton::clicked, this, [this] { cmdPrevPalette_Click(); });
  connect(nextPalette_, &QToolButton::clicked, this, [this] { cmdNextPalette_Click(); });
  connect(custom_, &QPushButton::clicked, this, [this] { cmdCustom_Click(); });
}

void TfrmColorsCls::BuildFullWindow() {
  fieldView_ = new ColourFieldView(this);
  fieldView_->move(kFieldLeft, 3);
  fieldView_->pressed = [this](QPoint p) { ColourField_MouseDown(p); };
  fieldView_->dragged = [this](QPoint p) { ColourField_MouseMove(p); };

  auto* saturationLabel = new QLabel(QStringLiteral("&Saturation:"), this);
  saturationLabel->setGeometry(kFieldLeft, 218, 72, 22);
  saturation_ = new QSlider(Qt::Horizontal, this);
  saturation_->setObjectName(QStringLiteral("trkSaturation"));
  saturation_->setRange(0, core::kSaturationMax);
  saturation_->setGeometry(kFieldLeft + 74, 218, 266, 22);
  saturationLabel->setBuddy(saturation_);
  saturationValue_ = new QLabel(this);
  saturationValue_->setObjectName(QStringLiteral("lblSaturation"));
  saturationValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  saturationValue_->setGeometry(kFieldLeft + 344, 218, 36, 22);
  // The saved position is clamped into the slider's range. It is set before the valueChanged
  // connection, so it triggers no rebuild; the constructor's own RebuildDisplay draws the field
  // once.
  saturation_->setValue(std::clamp(values_.saturationPosition, 0, core::kSaturationMax));
  saturationValue_->setText(QString::number(saturation_->value()));
  connect(saturation_, &QSlider::valueChanged, this, [this](int v) { trkSaturation_Change(v); });

  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("pnlPreview"));
  preview_->setGeometry(3, 160, 152, 130);

  for (int c = 0; c < 3; ++c) {
    // The rows are 28 pixels apart: red at 246, green at 274, blue at 302.
    const int top = 246 + c * 28;
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("shpChannel%1").arg(c));
    swatch->setGeometry(kFieldLeft, top + 3, 19, 16);
    channelSwatches_[static_cast<std::size_t>(c)] = swatch;
    auto* label = new QLabel(QString::fromLatin1(kChannelNames[c]), this);
    label->setGeometry(kFieldLeft + 24, top, 48, 22);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(kEditNames[c]));
    edit->setGeometry(kFieldLeft + 74, top, 44, 22);
    // This window filters the edit's events so that eventFilter can select the whole text on
    // focus.
    edit->installEventFilter(this);
    label->setBuddy(edit);
    edits_[static_cast<std::size_t>(c)] = edit;
    auto* bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(QString::fromLatin1(kBarNames[c]));
    bar->setRange(0, 255);
    bar->setGeometry(kFieldLeft + 126, top, 254, 22);
    bars_[static_cast<std::size_t>(c)] = bar;
    // textEdited fires only when the user types, not on setText. So SetEditColour and
    // udChannel_Change can rewrite the text without re-entering this handler.
    connect(edit, &QLineEdit::textEdited, this, [this, c] { edtChannel_Change(c); });
    // valueChanged also fires on setValue, which is why ShowEditColour blocks each bar's signals
    // while it moves the bar.
    connect(bar, &QSlider::valueChanged, this, [this, c](int v) { udChannel_Change(c, v); });
  }

  const auto button = [this](const char* text, const char* name, QRect place) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
  };
  QPushButton* add = button("&Add", "cmdAdd", QRect(3, 332, 74, 26));
  QPushButton* reset = button("Reset All", "cmdResetAll", QRect(81, 332, 74, 26));
  QPushButton* pick = button("&Pick", "cmdPick", QRect(3, 298, 152, 26));
  pick->setToolTip(QStringLiteral("Pick a color from your menu background."));
  QPushButton* ok = button("&OK", "cmdOK", QRect(kFieldLeft + 206, 332, 84, 26));
  QPushButton* cancel = button("&Cancel", "cmdCancel", QRect(kFieldLeft + 296, 332, 84, 26));
  ok->setDefault(true);
  connect(add, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(reset, &QPushButton::clicked, this, [this] { cmdResetAll_Click(); });
  connect(pick, &QPushButton::clicked, this, [this] { cmdPick_Click(); });
  connect(ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Built from channels_, the last valid values, so text still being typed in an edit never reaches
// the colour.
QRgb TfrmColorsCls::EditColour() const { return qRgb(channels_[0], channels_[1], channels_[2]); }

QRgb TfrmColorsCls::SwatchColour(int number) const {
  // Numbers outside 1 to kSwatchCount give 0 instead of indexing past the array.
  if (number < 1 || number > kSwatchCount) return 0;
  return swatches_[static_cast<std::size_t>(number - 1)]->Colour();
}

void TfrmColorsCls::ShowPalette() {
  palette_ = LoadSwatchPalette(values_.colourPaletteIndex);
  // Swatches 1 to kPaletteSwatches show the current palette. The following kCustomColourSlots
  // swatches show custom slots 0 and up.
  for (int n = 1; n <= kPaletteSwatches; ++n) {
    swatches_[static_cast<std::size_t>(n - 1)]->SetColour(
        palette_[static_cast<std::size_t>(n - 1)]);
  }
  for (int k = 0; k < kCustomColourSlots; ++k) {
    swatches_[static_cast<std::size_t>(kPaletteSwatches + k)]->SetColour(
        customs_[static_cast<std::size_t>(k)]);
  }
}

void TfrmColorsCls::Select(int number) {
  // 0 clears the selection, and update() repaints the dotted frame that paintEvent draws.
  selected_ = number;
  update();
}

void TfrmColorsCls::SetEditColour(QRgb colour) {
  channels_ = {qRed(colour), qGreen(colour), qBlue(colour)};
  // The edits take the new numbers before ShowEditColour, so every display agrees with channels_.
  for (std::size_t c = 0; c < edits_.size(); ++c) edits_[c]->setText(QString::number(channels_[c]));
  ShowEditColour();
}

// The preview, the channel swatches and the bars follow the edits' valid values.
void TfrmColorsCls::ShowEditColour() {
  Fill(preview_, EditColour());
  for (int c = 0; c < 3; ++c) {
    const auto i = static_cast<std::size_t>(c);
    Fill(channelSwatches_[i], ChannelColour(c, channels_[i]));
    // The blocker lasts for one loop pass, so moving the bar does not call udChannel_Change back.
    const QSignalBlocker quiet(bars_[i]);
    bars_[i]->setValue(channels_[i]);
  }
}

void TfrmColorsCls::RebuildDisplay() {
  // The mixed bitmap is kept as well as the image, because ColourField_MouseMove picks from
  // displayBitmap_ and so returns exactly the colour shown.
  displayBitmap_ = core::MixSaturation(field_, greyRamp_, saturation_->value());
  display_ = ToImage(displayBitmap_);
  fieldView_->SetImage(display_);
}

void TfrmColorsCls::Color_MouseDown(int number) {
  // A press only loads the swatch colour into the edits, in either size of the window.
  Select(number);
  SetEditColour(SwatchColour(number));
}

void TfrmColorsCls::Color_MouseUp(int number) {
  // Only the small panel accepts on release. In the full window the colour waits for OK or Return.
  if (!full_) Accept(SwatchColour(number));
}

void TfrmColorsCls::cmdCustom_Click() {
  full_ = !full_;
  setFixedSize(full_ ? kFullWindowSize : kSwatchPanelSize);
  // KeepOnScreen runs after each resize, since the window's size has just changed.
  KeepOnScreen();
}

void TfrmColorsCls::cmdPrevPalette_Click() {
  values_.colourPaletteIndex = core::PreviousPaletteIndex(values_.colourPaletteIndex);
  ShowPalette();
  // The palette changes but the working colour does not, so the selection is looked up again among
  // the new swatches.
  Select(FindSwatch(palette_, customs_, EditColour()));
}

void TfrmColorsCls::cmdNextPalette_Click() {
  values_.colourPaletteIndex = core::NextPaletteIndex(values_.colourPaletteIndex);
  ShowPalette();
  Select(FindSwatch(palette_, customs_, EditColour()));
}

void TfrmColorsCls::ColourField_MouseDown(QPoint point) {
  // Picking from the field clears the selection only when it is a palette swatch. A selected
  // custom slot stays framed.
  if (selected_ >= 1 && selected_ <= kPaletteSwatches) Select(0);
  ColourField_MouseMove(point);
}

void TfrmColorsCls::ColourField_MouseMove(QPoint point) {
  // Out-of-range points are clamped, so a drag to x = -5 reads column 0. The limits are the
  // field's width and height constants.
  const QPoint held(std::clamp(point.x(), 0, core::kColourFieldWidth),
                    std::clamp(point.y(), 0, core::kColourFieldHeight));
  const core::RgbColour colour = core::PickFieldColour(displayBitmap_, held.x(), held.y());
  SetEditColour(qRgb(colour.red, colour.green, colour.blue));
}

void TfrmColorsCls::trkSaturation_Change(int position) {
  saturationValue_->setText(QString::number(position));
  RebuildDisplay();
}

void TfrmColorsCls::edtChannel_Change(int channel) {
  const auto i = static_cast<std::size_t>(channel);
  QLineEdit* edit = edits_[i];
  // CheckChannelText judges the typed text against the last valid value. It returns the value to
  // keep, whether to beep and whether to replace the text.
  const ChannelEntry entry = CheckChannelText(edit->text().toStdString(), channels_[i]);
  if (entry.beep && beep) beep();
  // A rewrite puts the cursor at the end of the new text. setText does not fire textEdited, so
  // this does not recurse.
  if (entry.rewrite) {
    edit->setText(QString::fromStdString(entry.shown));
    edit->setCursorPosition(static_cast<int>(entry.shown.size()));
  }
  // channels_ takes entry.value whether or not the text was accepted as typed.
  channels_[i] = entry.value;
  ShowEditColour();
}

void TfrmColorsCls::udChannel_Change(int channel, int position) {
  const auto i = static_cast<std::size_t>(channel);
  channels_[i] = position;
  // Echoes the bar's position into the edit. ShowEditColour then moves the bar again with its
  // signals blocked.
  edits_[i]->setText(QString::number(position));
  ShowEditColour();
}

void TfrmColorsCls::cmdAdd_Click() {
  // NextCustomSlot chooses the slot from the previous one, and lastAddSlot_ starts at -1 before
  // the first Add.
  lastAddSlot_ = NextCustomSlot(lastAddSlot_);
  customs_[static_cast<std::size_t>(lastAddSlot_)] = EditColour();
  swatches_[static_cast<std::size_t>(kPaletteSwatches + lastAddSlot_)]->SetColour(EditColour());
  // Swatch numbers are one-based, so custom slot 0 is swatch kPaletteSwatches + 1.
  Select(kPaletteSwatches + lastAddSlot_ + 1);
}

void TfrmColorsCls::cmdResetAll_Click() {
  // Unlike Add, this writes the custom colours into values_ at once, without waiting for Accept.
  customs_ = ResetAllGreys();
  values_.customColours = customs_;
  ShowPalette();
}

void TfrmColorsCls::cmdPick_Click() {
  // Paired with HoldOpen(false) after the message or picker returns. activateWindow then gives
  // focus back to this window.
  HoldOpen(true);
  if (request_.pickPicture.isNull()) {
    platform::QtPrompter desktop(this);
    // Uses the request's prompter when one is given, otherwise a desktop prompter on this window.
    core::Prompter& prompter = request_.prompter != nullptr ? *request_.prompter : desktop;
    prompter.ShowMessageBox(kNoPictureToPick, core::MessageKind::Information,
                            core::MessageButtons::Ok, "");
  } else {
    TfrmClrPickCls picker(request_.pickPicture, this);
    // The picker is modal. Only an accepted dialog that produced a colour changes the working
    // colour and the selection.
    if (picker.exec() == QDialog::Accepted && picker.PickedColour()) {
      SetEditColour(*picker.PickedColour());
      Select(FindSwatch(palette_, customs_, EditColour()));
    }
  }
  HoldOpen(false);
  activateWindow();
}

void TfrmColorsCls::cmdOK_Click() { Accept(EditColour()); }

void TfrmColorsCls::cmdCancel_Click() { close(); }

void TfrmColorsCls::Accept(QRgb colour) {
  values_.customColours = customs_;
  values_.currentColor = colour;
  values_.saturationPosition = saturation_->value();
  // The target is read and then reset to kNoColourTarget before delivery, so the receiver still
  // gets the target that was current.
  const int target = values_.colorTarget;
  values_.colorTarget = kNoColourTarget;
  // The receiver is copied into a local before close(), and it is called only after the window has
  // closed.
  const ColourReceiver deliver = request_.deliver;
  close();
  if (deliver) deliver(target, QColor(colour));
}

void TfrmColorsCls::paintEvent(QPaintEvent* event) {
  DropDownWindow::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  // With no swatch selected, only the window border is drawn.
  if (selected_ == 0) return;
  // The chosen swatch: a dotted rectangle two pixels larger on each side.
  QPen dotted(palette().color(QPalette::WindowText), 1, Qt::DotLine);
  painter.setPen(dotted);
  painter.drawRect(SwatchRect(selected_).adjusted(-2, -2, 1, 1));
}

void TfrmColorsCls::keyPressEvent(QKeyEvent* event) {
  // Return or Enter accepts only in the full window. On the swatch panel the key goes to
  // DropDownWindow.
  if (full_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    cmdOK_Click();
    return;
  }
  DropDownWindow::keyPressEvent(event);
}

bool TfrmColorsCls::eventFilter(QObject* watched, QEvent* event) {
  // Entering an edit selects its whole text.
  if (event->type() == QEvent::FocusIn) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // The filter runs before the edit handles its own focus-in. The zero-delay timer therefore
      // selects the text after that handling, and the edit as context drops the call if the edit
      // is gone.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
  }
  return DropDownWindow::eventFilter(watched, event);
}

}  // namespace corvale::editor
