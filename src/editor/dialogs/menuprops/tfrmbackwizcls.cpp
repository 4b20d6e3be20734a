/*
 * Runs the three-page background wizard (Start, Background, Banner) in a stacked widget, with a
 * separate preview window and two timers. Control changes only raise changed_, or titleOnly_ for
 * the title text. The repeating Timer2 turns the controls into BackgroundSettings, renders
 * backdrop_, draws the title into working_ and passes that to the preview, reusing backdrop_ when
 * only the text changed. The single-shot Timer1 cycles the three start-page samples. The result is
 * picture_: working_ after Finish, the file's picture on the own-picture path, or reset on reject;
 * finished_ then stops all preview updates.
 */
#include "editor/dialogs/menuprops/tfrmbackwizcls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/filedialogs.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "editor/dialogs/menuprops/tfrmsampbackcls.h"

namespace corvale::editor {
namespace {

// Caption of the error boxes for a refused picture file.
constexpr const char* kCaption = "Autorun Corvale Menu Editor";
// ShowPage indexes this by page number, so the order must match the pages added to pages_: start,
// background, banner.
const char* const kPageCaptions[] = {" Start ", " Background ", " Banner "};

core::RgbColour RgbOf(QColor colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}
QColor ColourOf(core::RgbColour colour) { return QColor(colour.red, colour.green, colour.blue); }

// Used until SetPictureChooser replaces it; the filter lists each extension in both lower and
// upper case.
QString DefaultChooser(QWidget* parent) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("Open Photo..."), QString(),
      QStringLiteral("Photo (*.bmp *.jpg *.jpeg *.gif *.png *.BMP *.JPG *.JPEG *.GIF *.PNG)"),
      nullptr, EditorFileDialogOptions());
}

// The start page's pictures: three backgrounds of the wizard's own making.
QImage SamplePicture(int which) {
  // Sample 0 keeps the default settings; all three are 200 x 150 with a bold 14 point Arial title,
  // no photo and no photo scaler.
  core::BackgroundSettings settings;
  settings.width = 200;
  settings.height = 150;
  QString text = QStringLiteral("My Menu");
  switch (which) {
    case 0:
      break;
    case 1:
      settings.gradientStart = {40, 60, 110};
      settings.gradientEnd = {150, 190, 240};
      settings.gradientDirection = core::GradientDirection::kDiagonalLeftToRight;
      settings.borderKind = core::BorderKind::kBevelled;
      settings.bannerKind = core::BannerKind::kSingle;
      settings.bannerColour = {20, 30, 60};
      text = QStringLiteral("Welcome");
      break;
    default:
      settings.backgroundKind = core::BackgroundKind::kSingle;
      settings.singleColour = {236, 244, 228};
      settings.bannerStart = {60, 130, 60};
      settings.bannerEnd = {236, 244, 228};
      settings.bannerBorder = true;
      settings.titleAlignment = core::TitleAlignment::kCenter;
      text = QStringLiteral("Install");
      break;
  }
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(14);
  font.setBold(true);
  core::PhotoState photo;
  return menuprops::ImageOfBitmap(
      core::RenderBackground(settings, photo, nullptr, WizardTitle(text, font)));
}

}  // namespace

TfrmBackWizCls::TfrmBackWizCls(ColourValues* colours, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), colours_(colours), prompter_(prompter), chooser_(DefaultChooser) {
  setObjectName(QStringLiteral("frmBackWiz"));
  setWindowTitle(QStringLiteral("Background Wizard"));
  for (int i = 0; i < 3; ++i) samples_[static_cast<std::size_t>(i)] = SamplePicture(i);

  const core::BackgroundSettings defaults;
  // Swatch order is single colour, gradient start, gradient end, title, banner start, banner
  // colour, banner end, banner border; Settings, SwatchClick and FadeToggled all index by it.
  swatchColours_ = {ColourOf(defaults.singleColour), ColourOf(defaults.gradientStart),
                    ColourOf(defaults.gradientEnd),  ColourOf(defaults.titleColour),
                    ColourOf(defaults.bannerStart),  ColourOf(defaults.bannerColour),
                    ColourOf(defaults.bannerEnd),    ColourOf(defaults.bannerBorderColour)};

  lblCaption = new QLabel(QString::fromLatin1(kPageCaptions[0]), this);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  QFont heading = lblCaption->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  lblCaption->setFont(heading);
  pages_ = new QStackedWidget(this);
  // ShowSwatch and the connections below use the page controls, so they must follow the page
  // builders.
  pages_->addWidget(BuildStartPage());
  pages_->addWidget(BuildBackgroundPage());
  pages_->addWidget(BuildBannerPage());
  for (int i = 0; i < kWizardSwatches; ++i) ShowSwatch(i);

  cmdBack = new QPushButton(QStringLiteral("< &Back"), this);
  cmdBack->setObjectName(QStringLiteral("cmdBack"));
  cmdNext = new QPushButton(QStringLiteral("&Next >"), this);
  cmdNext->setObjectName(QStringLiteral("cmdNext"));
  cmdNext->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdBack, &QPushButton::clicked, this, &TfrmBackWizCls::cmdBack_Click);
  connect(cmdNext, &QPushButton::clicked, this, &TfrmBackWizCls::cmdNext_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &TfrmBackWizCls::cmdCancel_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &TfrmBackWizCls::cmdBrowse_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdBack);
  buttons->addWidget(cmdNext);
  buttons->addSpacing(8);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblCaption);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  // Every control change marks the picture for the next tick of Timer2.
  const auto changed = [this] { MarkChanged(); };
  // A radio button marks a change only when it turns on; the one turning off adds nothing.
  for (QRadioButton* radio :
       {Option2001, Option2002, Option2000, Option3000, Option3001, Option3002, Option4000,
        Option4001, Option4002, Option5000, Option5001, Option5002, Option6000, Option6001}) {
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) MarkChanged();
    });
  }
  for (QCheckBox* box : {CheckBox3, Check1}) connect(box, &QCheckBox::toggled, this, changed);
  connect(CheckBox1, &QCheckBox::toggled, this, &TfrmBackWizCls::FadeToggled);
  // Option2000 already marks changes through the radio list above; this connection only enables or
  // disables the photo options.
  connect(Option2000, &QRadioButton::toggled, this, &TfrmBackWizCls::PhotoOptionsEnabled);
  for (QComboBox* combo : {Combo1000, Combo1001, cmbTB000, Combo2}) {
    connect(combo, &QComboBox::currentIndexChanged, this, changed);
  }
  for (QToolButton* button : {ToolButton1, ToolButton2, ToolButton3, ToolButton4}) {
    connect(button, &QToolButton::toggled, this, changed);
  }
  connect(HScroll1000, &QScrollBar::valueChanged, this, &TfrmBackWizCls::WidthMoved);
  connect(HScroll1001, &QScrollBar::valueChanged, this, &TfrmBackWizCls::HeightMoved);
  const auto slider = [this](QScrollBar* bar, QLabel* label) {
    connect(bar, &QScrollBar::valueChanged, this, [this, label](int value) {
      label->setText(QString::number(value));
      MarkChanged();
    });
  };
  slider(ScrollBar1, Label4);
  slider(ScrollBar2, Label7);
  slider(HScroll2, Label5);
  connect(Text1, &QLineEdit::textChanged, this, &TfrmBackWizCls::TitleTextChanged);
  // Sets the photo options to match the initial choice, since toggled fires only on later changes.
  PhotoOptionsEnabled();

  preview_ = new TfrmSampBackCls(this);
  Timer2 = new QTimer(this);
  // Timer2 repeats for the wizard's whole life and does all drawing; Timer1 is single-shot and
  // NextSample restarts it for each sample.
  Timer2->setInterval(kWizardRenderMs);
  connect(Timer2, &QTimer::timeout, this, &TfrmBackWizCls::Timer2_Timer);
  Timer2->start();
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TfrmBackWizCls::NextSample);
  Timer1->start(kSampleFirstMs);
  // The start page never renders, so nothing is drawn until the author moves on.
  ShowPage(kStartPage);
}

TfrmBackWizCls::~TfrmBackWizCls() = default;

int TfrmBackWizCls::CurrentPage() const { return pages_->currentIndex(); }

void TfrmBackWizCls::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  lblCaption->setText(QString::fromLatin1(kPageCaptions[page]));
  cmdBack->setEnabled(page != kStartPage);
  // On the banner page Next becomes Finish, which cmdNext_Click routes to Finish().
  cmdNext->setText(page == kBannerPage ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
  // The first page that draws shows the picture straight away.
  if (page != kStartPage && working_.Empty()) MarkChanged();
}

void TfrmBackWizCls::NextSample() {
  // Steps through the three samples; once the index wraps back to the first, every later wait uses
  // kSampleLaterMs instead of kSampleNextMs.
  sampleIndex_ = (sampleIndex_ + 1) % static_cast<int>(samples_.size());
  if (sampleIndex_ == 0) samplesWrapped_ = true;
  Image1->setPixmap(QPixmap::fromImage(samples_[static_cast<std::size_t>(sampleIndex_)]));
  Timer1->start(samplesWrapped_ ? kSampleLaterMs : kSampleNextMs);
}

void TfrmBackWizCls::cmdNext_Click() {
  const int page = CurrentPage();
  if (page == kStartPage && Option1000->isChecked()) {
    // The author's own picture: the wizard makes nothing.
    hide();
    // The chooser opens over the wizard's parent, since the wizard has just been hidden.
    const QString file = chooser_(parentWidget());
    if (!file.isEmpty()) {
      menuprops::PictureRead read = menuprops::ReadPictureFile(file);
      // A refused file shows its message and leaves picture_ as it was; a cancelled chooser also
      // leaves it alone, and the dialog is accepted either way.
      if (read.picture.Empty()) {
        prompter_.ShowMessageBox(read.error.toStdString(), core::MessageKind::Error,
                                 core::MessageButtons::Ok, kCaption);
      } else {
        picture_ = std::move(read.picture);
      }
    }
    // finished_ keeps a pending render from showing the preview again while the dialog closes.
    finished_ = true;
    preview_->close();
    accept();
    return;
  }
  if (page == kBannerPage) {
    Finish();
    return;
  }
  ShowPage(page + 1);
}

void TfrmBackWizCls::cmdBack_Click() {
  if (CurrentPage() > kStartPage) ShowPage(CurrentPage() - 1);
}

void TfrmBackWizCls::cmdCancel_Click() { reject(); }

// Cancel and every other reject clear picture_, so the caller gets nothing; finished_ and the
// stopped timer keep the preview from reappearing.
void TfrmBackWizCls::reject() {
  finished_ = true;
  Timer2->stop();
  picture_.reset();
  preview_->close();
  QDialog::reject();
}

void TfrmBackWizCls::closeEvent(QCloseEvent* event) {
  // After an accept, Finish or the own-picture path has already closed the preview or handed it
  // over, so only other closes close it here.
  if (result() != QDialog::Accepted) preview_->close();
  QDialog::closeEvent(event);
}

void TfrmBackWizCls::Finish() {
  // High quality scaling is drawn now if the preview used the fast routine.
  RenderNow();
  // Rendering just before the copy makes the result match the current controls even when Timer2
  // has not caught up with the latest change.
  picture_ = working_;
  finished_ = true;
  Timer2->stop();
  preview_->CloseWhenFinished();
  accept();
}

void TfrmBackWizCls::MarkChanged() {
  // Any change other than the title text cancels a pending title-only redraw and forces a full
  // render.
  changed_ = true;
  titleOnly_ = false;
}

void TfrmBackWizCls::TitleTextChanged() {
  // A change of the text alone draws the title again on the same backdrop.
  const bool wasChanged = changed_;
  changed_ = true;
  if (!wasChanged) titleOnly_ = true;
}

void TfrmBackWizCls::WidthMoved(int value) {
  Label3000->setText(QString::number(value));
  // With the aspect locked for a loaded photo, width drives height; settingSliders_ keeps the
  // HeightMoved this triggers from setting width back.
  if (!settingSliders_ && CheckBox2->isChecked() && Option2000->isChecked() &&
      !photo_.source.Empty()) {
    settingSliders_ = true;
    HScroll1001->setValue(
        core::LockedHeightForWidth(photo_.source.width, photo_.source.height, value));
    settingSliders_ = false;
  }
  MarkChanged();
}

void TfrmBackWizCls::HeightMoved(int value) {
  Label3001->setText(QString::number(value));
  if (!settingSliders_ && CheckBox2->isChecked() && Option2000->isChecked() &&
      !photo_.source.Empty()) {
    settingSliders_ = true;
    HScroll1000->setValue(
        core::LockedWidthForHeight(photo_.source.width, photo_.source.height, value));
    settingSliders_ = false;
  }
  MarkChanged();
}

void TfrmBackWizCls::PhotoOptionsEnabled() {
  const bool photo = Option2000->isChecked();
  CheckBox2->setEnabled(photo);
  CheckBox3->setEnabled(photo);
}

void TfrmBackWizCls::FadeToggled(bool on) {
  // The end colour means nothing while the banner fades into the picture.
  QToolButton* end = pnlColor[6];
  if (on) {
    // The real end colour waits in fadeHeldColour_ while the swatch shows the button face;
    // Settings keeps reading the held colour, and turning the fade off restores it.
    fadeHeldColour_ = swatchColours_[6];
    swatchColours_[6] = palette().color(QPalette::Button);
  } else if (fadeHeldColour_.isValid()) {
    swatchColours_[6] = fadeHeldColour_;
  }
  ShowSwatch(6);
  end->setEnabled(!on);
  MarkChanged();
}

void TfrmBackWizCls::ShowSwatch(int number) {
  QPixmap chip(28, 14);
  chip.fill(swatchColours_[static_cast<std::size_t>(number)]);
  QPainter painter(&chip);
  painter.setPen(palette().color(QPalette::Shadow));
  // The outline stops one pixel short of the right and bottom edges so all four sides fall inside
  // the 28 x 14 chip.
  painter.drawRect(0, 0, chip.width() - 1, chip.height() - 1);
  painter.end();
  pnlColor[static_cast<std::size_t>(number)]->setIcon(QIcon(chip));
}

void TfrmBackWizCls::SwatchClick(int swatch) {
  // A swatch also chooses what it colours.
  switch (swatch) {
    case 0:
      Option2001->setChecked(true);
      break;
    case 1:
    case 2:
      Option2002->setChecked(true);
      break;
    case 4:
    case 6:
      Option5002->setChecked(true);
      break;
    case 5:
      Option5001->setChecked(true);
      break;
    case 7:
      Option6001->setChecked(true);
      break;
    default:
      break;
  }
  ColourValues own;
  // Without shared colour values, the drop-down works on a local set for this one call.
  ColourValues& values = colours_ != nullptr ? *colours_ : own;
  ColourRequest request;
  request.anchor = pnlColor[static_cast<std::size_t>(swatch)];
  // Targets count down from kWizardSwatchLast: swatch 0 asks as kWizardSwatchLast and swatch 7 as
  // kWizardSwatchLast - 7; DeliverColour maps them back.
  request.target = kWizardSwatchLast - swatch;
  request.current = swatchColours_[static_cast<std::size_t>(swatch)];
  request.pickPicture = menuprops::ImageOfBitmap(working_);
  request.deliver = [this](int target, QColor colour) { DeliverColour(target, colour); };
  OpenColourDropDown(values, request);
}

void TfrmBackWizCls::DeliverColour(int target, QColor colour) {
  // Targets outside the swatch range are ignored; kWizardSwatchLast - 2, for example, returns as
  // swatch 2, the gradient end.
  if (target > kWizardSwatchLast || target < kWizardSwatchLast - (kWizardSwatches - 1)) return;
  const int swatch = kWizardSwatchLast - target;
  swatchColours_[static_cast<std::size_t>(swatch)] = colour;
  ShowSwatch(swatch);
  MarkChanged();
}

void TfrmBackWizCls::cmdBrowse_Click() {
  const QString file = chooser_(this);
  // An empty name means the chooser was cancelled; the chosen photo itself is read only at the
  // next render, by LoadPhotoIfNew.
  if (file.isEmpty()) return;
  Edit1->setText(file);
  Option2000->setChecked(true);
  MarkChanged();
}

core::BackgroundSettings TfrmBackWizCls::Settings() const {
  core::BackgroundSettings s;
  s.width = HScroll1000->value();
  s.height = HScroll1001->value();
  s.lockAspectRatio = CheckBox2->isChecked();
  s.highQualityScaling = CheckBox3->isChecked();
  s.backgroundKind = Option2001->isChecked()   ? core::BackgroundKind::kSingle
                     : Option2000->isChecked() ? core::BackgroundKind::kPhoto
                                               : core::BackgroundKind::kGradient;
  s.singleColour = RgbOf(swatchColours_[0]);
  s.gradientStart = RgbOf(swatchColours_[1]);
  s.gradientEnd = RgbOf(swatchColours_[2]);
  // Combo positions are cast directly to the enums, so the item order must follow the enum order.
  s.gradientDirection = static_cast<core::GradientDirection>(Combo1000->currentIndex());
  s.borderKind = Option3000->isChecked()   ? core::BorderKind::kNone
                 : Option3001->isChecked() ? core::BorderKind::kBevelled
                                           : core::BorderKind::kRounded;
  s.borderThickness = ScrollBar1->value();
  s.titleAlignment = Option4001->isChecked()   ? core::TitleAlignment::kCenter
                     : Option4002->isChecked() ? core::TitleAlignment::kRight
                                               : core::TitleAlignment::kLeft;
  s.titleColour = RgbOf(swatchColours_[3]);
  s.titleShadow = ToolButton4->isChecked();
  s.shadowDepth = ScrollBar2->value();
  s.bannerKind = Option5000->isChecked()   ? core::BannerKind::kNone
                 : Option5001->isChecked() ? core::BannerKind::kSingle
                                           : core::BannerKind::kGradient;
  s.bannerStart = RgbOf(swatchColours_[4]);
  s.bannerColour = RgbOf(swatchColours_[5]);
  // While fading, the held end colour is used, not the button-face colour the swatch shows.
  s.bannerEnd = RgbOf(CheckBox1->isChecked() && fadeHeldColour_.isValid() ? fadeHeldColour_
                                                                          : swatchColours_[6]);
  s.bannerDirection = static_cast<core::BannerDirection>(Combo1001->currentIndex());
  s.fadeToBackground = CheckBox1->isChecked();
  s.bannerBorder = Option6001->isChecked();
  s.bannerBorderColour = RgbOf(swatchColours_[7]);
  s.createBox = Check1->isChecked();
  s.bannerBorderThickness = HScroll2->value();
  return s;
}

QFont TfrmBackWizCls::TitleFont() const {
  QFont font(cmbTB000->currentText());
  bool ok = false;
  const int size = Combo2->currentText().toInt(&ok);
  // A size that is not a positive number falls back to 18: "abc" and "0" give 18, "24" gives 24.
  font.setPointSize(ok && size > 0 ? size : 18);
  font.setBold(ToolButton1->isChecked());
  font.setItalic(ToolButton2->isChecked());
  font.setUnderline(ToolButton3->isChecked());
  return font;
}

core::TitleText TfrmBackWizCls::MeasuredTitle() const {
  return WizardTitle(Text1->text(), TitleFont());
}

void TfrmBackWizCls::Timer2_Timer() {
  const int width = HScroll1000->value();
  const int height = HScroll1001->value();
  const int thickness = ScrollBar1->value();
  // A slider being dragged draws once it rests.
  const bool resting = width == lastWidth_ && height == lastHeight_ && thickness == lastThickness_;
  // Keeping this tick's values means a slider must rest for a whole interval: 300 then 320 skips a
  // tick, and 320 again draws.
  lastWidth_ = width;
  lastHeight_ = height;
  lastThickness_ = thickness;
  // The start page shows samples only, so nothing is drawn there even with changes pending.
  if (!changed_ || !resting || CurrentPage() == kStartPage) return;
  // A title-only redraw needs a backdrop from an earlier render and no title shadow; otherwise the
  // full render runs.
  const bool titleOnly = titleOnly_ && !ToolButton4->isChecked() && !backdrop_.picture.Empty();
  if (titleOnly) {
    changed_ = false;
    titleOnly_ = false;
    DrawTitleAndShow(Settings(), MeasuredTitle());
    return;
  }
  RenderNow();
}

void TfrmBackWizCls::LoadPhotoIfNew() {
  const QString file = Edit1->text();
  // The photo is read again only when the file name changes, so other edits reuse the loaded
  // source.
  if (file == photoFile_) return;
  photoFile_ = file;
  // A new name drops the old photo even when the new file is missing; a missing file gives no
  // message, a refused one does.
  photo_ = core::PhotoState{};
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  menuprops::PictureRead read = menuprops::ReadPictureFile(file);
  if (read.picture.Empty()) {
    prompter_.ShowMessageBox(read.error.toStdString(), core::MessageKind::Error,
                             core::MessageButtons::Ok, kCaption);
    return;
  }
  photo_.source = std::move(read.picture);
  photo_.sourceIsNew = true;
  if (CheckBox2->isChecked()) {
    const core::PictureSize size = core::LockedPhotoSize(photo_.source.width, photo_.source.height);
    // With the aspect locked, the sliders jump to the photo's locked size; the guard keeps
    // WidthMoved and HeightMoved from adjusting each other meanwhile.
    settingSliders_ = true;
    HScroll1000->setValue(size.width);
    HScroll1001->setValue(size.height);
    settingSliders_ = false;
  }
}

void TfrmBackWizCls::RenderNow() {
  // The flags are cleared before drawing, so a change raised during drawing, such as a newly
  // loaded photo moving the sliders, still counts at the next tick.
  changed_ = false;
  titleOnly_ = false;
  core::BackgroundSettings settings = Settings();
  if (settings.backgroundKind == core::BackgroundKind::kPhoto) {
    LoadPhotoIfNew();
    // The sizes are read again because LoadPhotoIfNew may just have moved the sliders.
    settings.width = HScroll1000->value();
    settings.height = HScroll1001->value();
    // A picture scaled with the other routine is scaled again.
    if (photoScaledSmooth_ != settings.highQualityScaling) photo_.sourceIsNew = true;
    photoScaledSmooth_ = settings.highQualityScaling;
  }
  const core::TitleText title = MeasuredTitle();
  backdrop_ =
      core::RenderBackdrop(settings, photo_, core::PhotoScalerFor(scaler_), title.capitalHeight);
  ++backdropRenders_;
  DrawTitleAndShow(settings, title);
}

void TfrmBackWizCls::DrawTitleAndShow(const core::BackgroundSettings& settings,
                                      const core::TitleText& title) {
  // The backdrop stays as it is for a change of the title alone.
  working_ = backdrop_.picture;
  core::DrawTitle(working_, settings, backdrop_.borderSize, title);
  ShowPreview();
}

void TfrmBackWizCls::ShowPreview() {
  // After Finish, reject or the own-picture path nothing is shown, so a late render cannot reopen
  // the preview.
  if (finished_) return;
  // The preview reads the working picture's pixels in place; they change only through here.
  preview_->ShowPicture(QImage(reinterpret_cast<const uchar*>(working_.pixels.data()),
                               working_.width, working_.height, working_.width * 4,
                               QImage::Format_RGB32));
  if (!preview_->isVisible()) {
    preview_->show();
    // The author keeps working in the wizard.
    if (isVisible()) activateWindow();
  }
}

}  // namespace corvale::editor
