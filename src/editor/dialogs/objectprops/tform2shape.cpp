/*
 * Builds the shape page of the object dialog and keeps its tools, the live preview and the preset
 * strip in step with the shape values held in work_. Each tool handler writes one field of
 * work_.shapeParams, then calls EnableShapeTools and RenderShapePreview as its field needs.
 * ShowShapeValues pushes work_ back into the tools with syncing_ set, so the change handlers
 * ignore that update. Presets are loaded one range at a time into presets_ and drawn as
 * thumbnails. Every add or delete saves the whole range and reloads it, and selectedPreset_ is a
 * 1-based index where 0 means no selection.
 */
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <system_error>

#include "core/foundation/imageblock.h"
#include "core/graphics/shaperender.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/helptopics.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "editor/dialogs/objectprops/tform5.h"
#include "pictures/pictures.h"

// The shape page: the shape values with a live preview, and the preset strip of three ranges.
namespace corvale::editor {

// Wraps a page's view in width and height scroll bars and appends them to the shared vectors, so
// the vectors hold the bars of every page that calls it.
QWidget* WithSizeBarsForPage(QWidget* page, QWidget* area, std::vector<QScrollBar*>& widthBars,
                             std::vector<QScrollBar*>& heightBars, int number);

namespace {

constexpr int kMaxThickness = 12;
constexpr int kThumbnailPitch = 48;
constexpr int kThumbnailTop = 4;
constexpr int kStripWithBar = 70;
constexpr int kStripWithoutBar = 54;

// Makes an auto-raised tool button whose caption doubles as its tooltip, and appends it to the
// given row.
QToolButton* ToolButton(QWidget* parent, QBoxLayout* row, const char* caption, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(QString::fromLatin1(caption));
  button->setToolTip(QString::fromLatin1(caption));
  button->setAutoRaise(true);
  row->addWidget(button);
  return button;
}

// Unpacks a colour stored with red in the low byte, then green, then blue, and ignores the top
// byte. For example 0x000080FF gives red 255, green 128, blue 0. ApplyPickedColour packs colours
// the same way.
QColor ColourOf(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

// The shape as the preview shows it: the renderer's pixels, straight from its grid.
QImage ShapeImage(const core::TZVButton& object) {
  // A null image is returned when the renderer draws nothing, and RenderShapePreview then clears
  // the preview.
  core::TBmpArray grid;
  if (!core::DrawShapeGrid(object, grid)) return {};
  QImage image(grid.width, grid.height, QImage::Format_ARGB32);
  const std::size_t count = static_cast<std::size_t>(grid.width) * grid.height;
  auto* out = reinterpret_cast<std::uint32_t*>(image.bits());
  // The grid holds 0x00RRGGBB as ARGB32 does, with the opacity beside it.
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = (grid.colourGrid[i] & 0x00FFFFFFu) | static_cast<std::uint32_t>(grid.alphaGrid[i])
                                                      << 24;
  }
  return image;
}

}  // namespace

QWidget* TForm2::BuildShapePage() {
  auto* page = new QWidget(this);
  page->setObjectName("ShapePage");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  cboShape_ = new QComboBox(page);
  cboShape_->setObjectName("cboShape");
  // The combo index is the shape type minus one, as cboShape_Change and ShowShapeValues expect.
  for (const char* name : kShapeNames) cboShape_->addItem(QString::fromLatin1(name));
  tools->addWidget(cboShape_);
  cboThickness_ = new QComboBox(page);
  cboThickness_->setObjectName("cboThickness");
  cboThickness_->setToolTip(QStringLiteral("Line Thickness"));
  // Item index equals thickness, from 0 to kMaxThickness, so cboThickness_Change stores the index
  // directly.
  for (int t = 0; t <= kMaxThickness; ++t) cboThickness_->addItem(QString::number(t));
  tools->addWidget(cboThickness_);
  cmdLineColour_ = ToolButton(page, tools, "Line Color", "cmdLineColor");
  fillStyles_ = new QButtonGroup(page);
  fillStyles_->setExclusive(true);
  const char* fills[][2] = {{"Unfilled Box", "optUnfilled"},
                            {"Solid Filled Box", "optSolid"},
                            {"Gradient Fill", "optGradient"}};
  // Button ids 0, 1 and 2 are the fillStyle values. EnableShapeTools treats id 2 (gradient) as the
  // only style that uses the gradient colour.
  for (int style = 0; style < 3; ++style) {
    QToolButton* button = ToolButton(page, tools, fills[style][0], fills[style][1]);
    button->setCheckable(true);
    fillStyles_->addButton(button, style);
  }
  cmdFillColour_ = ToolButton(page, tools, "Fill Color", "cmdFillColor");
  cmdGradientColour_ = ToolButton(page, tools, "Gradient Color", "cmdGradientColor");
  cmdCornerRounding_ = ToolButton(page, tools, "Corner Rounding", "cmdCornerRounding");
  tools->addStretch(1);
  // The presets' tools on a second row, so that the dialog fits a small screen.
  auto* presetTools = new QHBoxLayout;
  presetTools->setSpacing(2);
  auto* add = ToolButton(page, presetTools, "Add to Presets", "cmdAddPreset");
  cboRange_ = new QComboBox(page);
  cboRange_->setObjectName("cboRange");
  for (const char* name : kPresetRangeNames) cboRange_->addItem(QString::fromLatin1(name));
  presetTools->addWidget(cboRange_);
  auto* remove = ToolButton(page, presetTools, "Delete Preset", "cmdDeletePreset");
  presetTools->addStretch(1);
  auto* help = ToolButton(page, presetTools, "Help", "cmdShapeHelp");
  for (QToolButton* swatch : {cmdLineColour_, cmdFillColour_, cmdGradientColour_}) {
    swatch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  layout->addLayout(tools);
  layout->addLayout(presetTools);

  presetStrip_ = new QScrollArea(page);
  presetStrip_->setObjectName("PresetStrip");
  presetStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  presetStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  presetHolder_ = new QWidget;
  presetHolder_->setObjectName("PresetHolder");
  presetStrip_->setWidget(presetHolder_);
  // Hidden until LoadRange finds at least one preset in the current range.
  presetStrip_->setVisible(false);
  presetStrip_->installEventFilter(this);
  layout->addWidget(presetStrip_);

  auto* area = new QScrollArea(page);
  area->setObjectName("ShapeArea");
  area->setAlignment(Qt::AlignCenter);
  imgShape_ = new QLabel;
  imgShape_->setObjectName("imgShape");
  imgShape_->setAlignment(Qt::AlignCenter);
  area->setWidget(imgShape_);
  area->setWidgetResizable(true);
  // The 3 identifies this page to WithSizeBarsForPage, and the wrapped area takes all spare
  // height.
  layout->addWidget(WithSizeBarsForPage(page, area, widthBars_, heightBars_, 3), 1);

  connect(cboShape_, &QComboBox::activated, this, &TForm2::cboShape_Change);
  connect(cboThickness_, &QComboBox::activated, this, &TForm2::cboThickness_Change);
  connect(fillStyles_, &QButtonGroup::idClicked, this, &TForm2::FillStyle_Click);
  connect(cmdLineColour_, &QToolButton::clicked, this, [this] {
    // Each lambda reads the current colour from work_ at click time, so the picker opens on the
    // value shown now.
    OpenColour(cmdLineColour_, kShapeLineColour, ColourOf(work_.shapeParams.lineColour));
  });
  connect(cmdFillColour_, &QToolButton::clicked, this, [this] {
    OpenColour(cmdFillColour_, kShapeFillColour, ColourOf(work_.shapeParams.fillColour));
  });
  connect(cmdGradientColour_, &QToolButton::clicked, this, [this] {
    OpenColour(cmdGradientColour_, kShapeGradientColour,
               ColourOf(work_.shapeParams.gradientColour));
  });
  connect(cmdCornerRounding_, &QToolButton::clicked, this, &TForm2::cmdCornerRounding_Click);
  connect(add, &QToolButton::clicked, this, &TForm2::cmdAddPreset_Click);
  connect(remove, &QToolButton::clicked, this, &TForm2::cmdDeletePreset_Click);
  connect(cboRange_, &QComboBox::activated, this, &TForm2::cboRange_Change);
  connect(help, &QToolButton::clicked, this, [this] {
    // Help only opens when the environment provides a help handler, and otherwise the click does
    // nothing.
    if (environment_.openHelp) environment_.openHelp(kHelpShapes);
  });
  // widthBars_ and heightBars_ also hold the text page's bars. Only bars whose grandparent is this
  // page are connected here, so no bar is connected twice.
  for (QScrollBar* bar : widthBars_) {
    if (bar->parentWidget()->parentWidget() != page) continue;
    connect(bar, &QScrollBar::valueChanged, this, [this](int v) { SizeBar_Change(true, v); });
  }
  for (QScrollBar* bar : heightBars_) {
    if (bar->parentWidget()->parentWidget() != page) continue;
    connect(bar, &QScrollBar::valueChanged, this, [this](int v) { SizeBar_Change(false, v); });
  }
  return page;
}

void TForm2::CreateThumbnails() {
  // The highlight frame is created before the thumbnails, so it lies beneath them. PlaceHighlight
  // also lowers it each time it is placed.
  presetHighlight_ = new QFrame(presetHolder_);
  presetHighlight_->setObjectName("PresetHighlight");
  presetHighlight_->setFrameShape(QFrame::Box);
  presetHighlight_->setLineWidth(2);
  presetHighlight_->setStyleSheet(QStringLiteral("color: palette(highlight);"));
  presetHighlight_->hide();
  // One hidden label per possible preset, numbered from 1. Label i's right edge sits at i *
  // kThumbnailPitch, so the first starts at kThumbnailPitch - kThumbnailSide.
  for (int i = 1; i <= kMaxPresets; ++i) {
    auto* thumbnail = new QLabel(presetHolder_);
    thumbnail->setObjectName(QString::asprintf("PresetImg%.3d", i));
    thumbnail->setGeometry(i * kThumbnailPitch - kThumbnailSide, kThumbnailTop, kThumbnailSide,
                           kThumbnailSide);
    thumbnail->setAlignment(Qt::AlignCenter);
    thumbnail->installEventFilter(this);
    thumbnail->hide();
    thumbnails_.push_back(thumbnail);
  }
}

void TForm2::ShowShapeValues() {
  const core::ShapeParams& shape = work_.shapeParams;
  // Set while the tools are updated, so the combo handlers return without writing back into work_.
  syncing_ = true;
  // Shape types 1 to 6 map to indexes 0 to 5, and any other value clears the selection with -1.
  cboShape_->setCurrentIndex(shape.shapeType >= 1 && shape.shapeType <= 6 ? shape.shapeType - 1
                                                                          : -1);
  cboThickness_->setCurrentIndex(std::clamp(shape.lineThickness, 0, kMaxThickness));
  // A fillStyle with no matching button leaves whichever button was checked before.
  if (QAbstractButton* fill = fillStyles_->button(shape.fillStyle)) fill->setChecked(true);
  syncing_ = false;
  ShowColourSwatch(cmdLineColour_, shape.lineColour);
  ShowColourSwatch(cmdFillColour_, shape.fillColour);
  ShowColourSwatch(cmdGradientColour_, shape.gradientColour);
  EnableShapeTools();
}

void TForm2::EnableShapeTools() {
  // Index 2 is shape type 3, the only type with corner rounding. Types 3 and above count as
  // filled, and any type below 3 (including 0) disables every fill tool.
  const int index = work_.shapeParams.shapeType - 1;
  cmdCornerRounding_->setEnabled(index == 2);
  const bool filled = index >= 2;
  cmdFillColour_->setEnabled(filled);
  for (QAbstractButton* button : fillStyles_->buttons()) button->setEnabled(filled);
  cmdGradientColour_->setEnabled(filled && work_.shapeParams.fillStyle == 2);
}

void TForm2::ShowColourSwatch(QToolButton* button, std::int32_t colour) {
  const qreal ratio = button->devicePixelRatioF();
  // The pixmap is 16 by 16 logical pixels at the button's device pixel ratio, so it stays sharp on
  // high-density screens.
  QPixmap swatch(QSize(16, 16) * ratio);
  swatch.setDevicePixelRatio(ratio);
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.setPen(button->palette().color(QPalette::WindowText));
  painter.setBrush(ColourOf(colour));
  // The half-pixel offset puts the one-pixel outline on pixel centres, so it is drawn crisp.
  painter.drawRect(QRectF(0.5, 0.5, 15, 15));
  painter.end();
  button->setIcon(QIcon(swatch));
}

void TForm2::RenderShapePreview() {
  QImage image = ShapeImage(work_);
  if (image.isNull()) {
    imgShape_->clear();
    return;
  }
  // Converted at the label's device pixel ratio so the preview shows at its true size.
  imgShape_->setPixmap(pictures::ScreenPixmap(std::move(image), imgShape_->devicePixelRatioF()));
}

// Returns a null image when the preview was cleared because nothing could be drawn.
QImage TForm2::ShapePreview() const { return imgShape_->pixmap().toImage(); }

void TForm2::cboShape_Change(int index) {
  if (syncing_) return;
  work_.shapeParams.shapeType = index + 1;
  EnableShapeTools();
  RenderShapePreview();
}

void TForm2::cboThickness_Change(int index) {
  if (syncing_) return;
  work_.shapeParams.lineThickness = index;
  RenderShapePreview();
}

// Unlike the combo handlers, this one has no syncing_ check. It re-checks the clicked button
// itself before refreshing the tools and the preview.
void TForm2::FillStyle_Click(int style) {
  work_.shapeParams.fillStyle = style;
  if (QAbstractButton* fill = fillStyles_->button(style)) fill->setChecked(true);
  EnableShapeTools();
  RenderShapePreview();
}

void TForm2::OpenColour(QWidget* anchor, int target, QColor current) {
  // Without a colour service the request is dropped silently.
  if (environment_.colours == nullptr) return;
  ColourRequest request;
  request.anchor = anchor;
  request.target = target;
  request.current = current;
  if (environment_.menu != nullptr) {
    if (const core::Bitmap* background = environment_.menu->Background()) {
      // The menu's background picture goes with the request when there is one, as pickPicture.
      request.pickPicture = pictures::FrameImage(*background);
    }
  }
  // The guarded pointer lets a colour delivered after the dialog is gone do nothing.
  QPointer<TForm2> self(this);
  request.deliver = [self](int picked, QColor colour) {
    if (self) self->ApplyPickedColour(picked, colour);
  };
  OpenColourDropDown(*environment_.colours, request);
}

void TForm2::ApplyPickedColour(int target, QColor colour) {
  // Packed red-low, as ColourOf unpacks it. For example red 255, green 128, blue 0 gives
  // 0x000080FF.
  const std::int32_t value = colour.red() | colour.green() << 8 | colour.blue() << 16;
  core::ShapeParams& shape = work_.shapeParams;
  switch (target) {
    // The two text targets return early because they change the text page, not the shape. Unknown
    // targets are ignored.
    case kObjectTextColour:
      ApplyTextFormat([&](QTextCharFormat& f) { f.setForeground(colour); });
      ShowColourSwatch(cmdTextColour_, value);
      return;
    case kObjectTextBackground:
      automaticBackground_ = false;
      ShowTextBackground(colour);
      return;
    case kShapeLineColour:
      shape.lineColour = value;
      break;
    case kShapeFillColour:
      shape.fillColour = value;
      break;
    case kShapeGradientColour:
      shape.gradientColour = value;
      break;
    default:
      return;
  }
  // Only the three shape colours reach this point, and they refresh the swatches and the preview.
  ShowShapeValues();
  RenderShapePreview();
}

void TForm2::cmdCornerRounding_Click() {
  // Only one rounding window at a time, and a second click while it is open does nothing.
  if (edgeRounding_ != nullptr) return;
  QPointer<TForm2> self(this);
  edgeRounding_ = new TForm5(
      work_.shapeParams.cornerRounding,
      [self](int rounding) {
        if (self) self->SetRounding(rounding);
      },
      this);
  // Clearing the pointer on close lets the next click open a fresh window.
  connect(edgeRounding_, &TForm5::closed, this, [this] { edgeRounding_ = nullptr; });
  edgeRounding_->OpenBelow(cmdCornerRounding_);
}

void TForm2::SetRounding(int rounding) {
  work_.shapeParams.cornerRounding = rounding;
  RenderShapePreview();
}

void TForm2::LoadRange(int range) {
  // Every thumbnail is hidden first, so labels left over from a larger range do not stay on
  // screen.
  for (QLabel* thumbnail : thumbnails_) thumbnail->hide();
  presetHighlight_->hide();
  const PresetRange loaded = LoadPresetRange(environment_.presetsFolder, range);
  presets_ = loaded.presets;
  // Indexed by the 1-based range number. SaveRange checks this flag before it overwrites the file.
  damagedRange_[static_cast<std::size_t>(range)] = loaded.read.Damaged();
  const std::string report =
      PresetListReport(PresetListPath(environment_.presetsFolder, range), loaded.read);
  // A non-empty report about the read is shown as a warning, and loading carries on.
  if (!report.empty()) {
    prompter_.ShowMessageBox(report, core::MessageKind::Warning, core::MessageButtons::Ok, {});
  }
  const qreal ratio = presetHolder_->devicePixelRatioF();
  for (std::size_t i = 0; i < presets_.size() && i < thumbnails_.size(); ++i) {
    // Each thumbnail is drawn from a record of thumbnail size. Corner rounding is capped at
    // kThumbnailRounding so it suits the small square.
    core::TZVButton record;
    record.width = kThumbnailSide;
    record.height = kThumbnailSide;
    record.shapeParams = presets_[i].shape;
    record.shapeParams.cornerRounding =
        std::min(record.shapeParams.cornerRounding, kThumbnailRounding);
    thumbnails_[i]->setPixmap(pictures::ScreenPixmap(ShapeImage(record), ratio));
    thumbnails_[i]->setToolTip(QString::number(presets_[i].width) + QStringLiteral(" x ") +
                               QString::number(presets_[i].height));
    thumbnails_[i]->show();
  }
  const int count = static_cast<int>(presets_.size());
  // The width leaves one pitch per preset plus 6 pixels. For example 3 presets give 150 pixels,
  // and the height fits a thumbnail with kThumbnailTop above and below.
  presetHolder_->setFixedSize(count * kThumbnailPitch + 6, kThumbnailSide + 2 * kThumbnailTop);
  presetStrip_->setVisible(count > 0);
  FitPresetStrip();
  // Keeps the selection inside a range that shrank. For example selection 7 in a range of 4
  // becomes 4.
  if (selectedPreset_ > count) selectedPreset_ = count;
  PlaceHighlight();
}

void TForm2::FitPresetStrip() {
  // Room for the strip's scroll bar only when the thumbnails are wider than the strip.
  const bool bar = presetHolder_->width() > presetStrip_->width() - 2 * presetStrip_->frameWidth();
  presetStrip_->setFixedHeight(bar ? kStripWithBar : kStripWithoutBar);
}

void TForm2::PlaceHighlight() {
  // Zero or any number past the loaded presets hides the highlight.
  if (selectedPreset_ < 1 || selectedPreset_ > static_cast<int>(presets_.size())) {
    presetHighlight_->hide();
    return;
  }
  const QRect place = thumbnails_[static_cast<std::size_t>(selectedPreset_ - 1)]->geometry();
  // The frame extends 2 pixels beyond the thumbnail on every side.
  presetHighlight_->setGeometry(place.adjusted(-2, -2, 2, 2));
  presetHighlight_->show();
  presetHighlight_->lower();
}

void TForm2::SaveRange() {
  // Saves to the range chosen in cboRange_, whose index is one below the range number.
  const int range = cboRange_->currentIndex() + 1;
  const auto file = PresetListPath(environment_.presetsFolder, range);
  std::error_code ec;
  if (damagedRange_[static_cast<std::size_t>(range)] && std::filesystem::exists(file, ec)) {
    // The damaged file is kept beside the new one: its unreadable lines may still matter.
    std::filesystem::copy_file(file, file.string() + ".bak",
                               std::filesystem::copy_options::overwrite_existing, ec);
    // If the copy fails, nothing is saved, so the damaged file is never overwritten without its
    // copy.
    if (ec) {
      prompter_.ShowMessageBox("The shape preset list \"" + file.string() +
                                   "\" could not be kept as \"" + file.filename().string() +
                                   ".bak\"; the presets were not saved.",
                               core::MessageKind::Warning, core::MessageButtons::Ok, {});
      return;
    }
  }
  std::string error;
  if (!SavePresetList(file, presets_, &error)) {
    // On failure the message is shown and the list is not reloaded.
    prompter_.ShowMessageBox(error + "\r\rThe presets were not saved.", core::MessageKind::Warning,
                             core::MessageButtons::Ok, {});
    return;
  }
  // Reloading after a save redraws the thumbnails and reads back the damaged state for this range.
  LoadRange(range);
}

void TForm2::cmdAddPreset_Click() {
  // Refused at kMaxPresets, because there is one thumbnail label per possible preset.
  if (static_cast<int>(presets_.size()) >= kMaxPresets) {
    prompter_.ShowMessageBox(kTooManyPresets, core::MessageKind::Warning, core::MessageButtons::Ok,
                             {});
    return;
  }
  presets_.push_back(PresetOf(work_));
  SaveRange();
  // Selects the newest preset, which is the last one after the save and reload.
  selectedPreset_ = static_cast<int>(presets_.size());
  PlaceHighlight();
}

void TForm2::cmdDeletePreset_Click() {
  // With no valid selection there is nothing to delete, so the click only beeps.
  if (selectedPreset_ < 1 || selectedPreset_ > static_cast<int>(presets_.size())) {
    QApplication::beep();
    return;
  }
  presets_.erase(presets_.begin() + (selectedPreset_ - 1));
  SaveRange();
  const int count = static_cast<int>(presets_.size());
  // Fewer than two presets left clears the selection. Otherwise it is clamped, so deleting number
  // 5 of 5 leaves 4 selected.
  if (count < 2) {
    selectedPreset_ = 0;
  } else if (selectedPreset_ > count) {
    selectedPreset_ = count;
  }
  PlaceHighlight();
}

void TForm2::cboRange_Change(int index) {
  // Remembers the range in session_ and clears the selection, because preset numbers do not carry
  // over between ranges.
  session_.presetRange = index + 1;
  selectedPreset_ = 0;
  LoadRange(index + 1);
}

// Numbers are 1-based, and a number past the loaded presets is ignored.
void TForm2::PresetImg_Enter(int number) {
  if (number < 1 || number > static_cast<int>(presets_.size())) return;
  selectedPreset_ = number;
  PlaceHighlight();
}

void TForm2::PresetImg_Click(int number) {
  if (number < 1 || number > static_cast<int>(presets_.size())) return;
  ApplyPreset(presets_[static_cast<std::size_t>(number - 1)], work_);
  // The size fields are written with syncing_ set, so their change handlers do not act on it.
  syncing_ = true;
  txtWidth_->setText(QString::number(work_.width));
  txtHeight_->setText(QString::number(work_.height));
  syncing_ = false;
  ShowShapeValues();
  ShowSize();
  RenderShapePreview();
  // Set to -1 once the preset has been applied.
  shapeCountdown_ = -1;
}

}  // namespace corvale::editor
