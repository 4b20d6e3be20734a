// The background wizard's three pages and their controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/dialogs/menuprops/tfrmbackwizcls.h"

namespace corvale::editor {
namespace {

// Makes a radio button with the given text and sets its object name from the Latin-1 name.
QRadioButton* Radio(const char* name, const QString& text, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString::fromLatin1(name));
  return radio;
}

// Builds a horizontal scroll bar to act as a slider. The range is set before the value, so a
// starting value outside low..high is clamped into the range. largeStep is the page step that a
// click in the trough moves.
QScrollBar* Slider(const char* name, int low, int high, int largeStep, int value, QWidget* parent) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(low, high);
  bar->setPageStep(largeStep);
  bar->setValue(value);
  bar->setMinimumWidth(160);
  return bar;
}

// Makes the label that shows a slider's number. It is at least as wide as "0000" in its own font,
// so a value of up to four digits does not change its width.
QLabel* ValueLabel(const char* name, int value, QWidget* parent) {
  auto* label = new QLabel(QString::number(value), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  return label;
}

// Makes a checkable tool button showing one letter, with the full name as its tool tip. The caller
// sets the letter's font.
QToolButton* Toggle(const char* name, const QString& text, const QString& hint, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(hint);
  button->setCheckable(true);
  return button;
}

// One group of radio buttons; every choice counts as a change.
QButtonGroup* Group(QWidget* parent, std::initializer_list<QRadioButton*> radios) {
  // The group belongs to parent and makes its buttons exclusive among themselves. The callers
  // ignore the returned pointer.
  auto* group = new QButtonGroup(parent);
  for (QRadioButton* radio : radios) group->addButton(radio);
  return group;
}

}  // namespace

// Makes colour swatch number (which must be 0 to kWizardSwatches - 1) and names it pnlColor with a
// three-digit number, so 5 gives pnlColor005. The swatch is stored in pnlColor at that index, and
// its click calls SwatchClick with the same number.
QToolButton* TfrmBackWizCls::Swatch(int number, QWidget* parent) {
  auto* swatch = new QToolButton(parent);
  swatch->setObjectName(QStringLiteral("pnlColor%1").arg(number, 3, 10, QChar('0')));
  swatch->setPopupMode(QToolButton::MenuButtonPopup);
  swatch->setArrowType(Qt::NoArrow);
  swatch->setIconSize(QSize(28, 14));
  swatch->setToolTip(QStringLiteral("Click to choose a colour"));
  swatch->setAccessibleName(QStringLiteral("Colour"));
  pnlColor[static_cast<std::size_t>(number)] = swatch;
  connect(swatch, &QToolButton::clicked, this, [this, number] { SwatchClick(number); });
  return swatch;
}

// Start page: the first sample picture beside the two ways of getting a background. samples_ must
// already hold its pictures, because the label takes its fixed size and first pixmap from
// samples_[0].
QWidget* TfrmBackWizCls::BuildStartPage() {
  auto* page = new QWidget(this);
  Image1 = new QLabel(page);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(samples_[0].size());
  Image1->setPixmap(QPixmap::fromImage(samples_[0]));
  Option1001 = Radio("Option1001",
                     QStringLiteral("Create a simple graphical or image based background for my "
                                    "menu using a Wizard."),
                     page);
  Option1000 =
      Radio("Option1000", QStringLiteral("Provide my own background image for my menu"), page);
  // The wizard choice is selected first, so the other choice must be picked on purpose.
  Option1001->setChecked(true);
  Group(page, {Option1001, Option1000});
  auto* intro = new QLabel(
      QStringLiteral("A menu takes the size and shape of its background picture. This wizard "
                     "makes one for you, or you can use a picture of your own."),
      page);
  intro->setWordWrap(true);

  auto* choices = new QVBoxLayout;
  choices->addWidget(intro);
  choices->addSpacing(12);
  choices->addWidget(Option1001);
  choices->addWidget(Option1000);
  choices->addStretch();
  // Expanding lets the long radio texts use the row's spare width.
  for (QRadioButton* radio : {Option1001, Option1000}) {
    radio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(Image1, 0, Qt::AlignTop);
  layout->addSpacing(12);
  // Stretch factor 1 gives the text column all spare width, while the picture keeps its fixed size
  // at the top.
  layout->addLayout(choices, 1);
  return page;
}

// Background page: the size sliders, the kind of background with its swatches, and the border.
// Every starting value comes from a default-constructed BackgroundSettings.
QWidget* TfrmBackWizCls::BuildBackgroundPage() {
  auto* page = new QWidget(this);
  const core::BackgroundSettings defaults;

  auto* size = new QGroupBox(QStringLiteral("Size"), page);
  // Width and height sliders run between the core's limits and move 40 per page step.
  HScroll1000 = Slider("HScroll1000", core::kBackgroundMinWidth, core::kBackgroundMaxWidth, 40,
                       defaults.width, size);
  HScroll1001 = Slider("HScroll1001", core::kBackgroundMinHeight, core::kBackgroundMaxHeight, 40,
                       defaults.height, size);
  Label3000 = ValueLabel("Label3000", defaults.width, size);
  Label3001 = ValueLabel("Label3001", defaults.height, size);
  CheckBox2 = new QCheckBox(QStringLiteral("Lock Aspect Ratio"), size);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  // The lock box starts from the default settings, while the high-quality box starts unticked.
  CheckBox2->setChecked(defaults.lockAspectRatio);
  CheckBox3 = new QCheckBox(QStringLiteral("&High Quality Scaling (Render on OK)"), size);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  auto* sizeGrid = new QGridLayout(size);
  sizeGrid->addWidget(new QLabel(QStringLiteral("Width"), size), 0, 0);
  sizeGrid->addWidget(HScroll1000, 0, 1);
  sizeGrid->addWidget(Label3000, 0, 2);
  sizeGrid->addWidget(new QLabel(QStringLiteral("Height"), size), 1, 0);
  sizeGrid->addWidget(HScroll1001, 1, 1);
  sizeGrid->addWidget(Label3001, 1, 2);
  sizeGrid->addWidget(CheckBox2, 2, 0, 1, 3);
  sizeGrid->addWidget(CheckBox3, 3, 0, 1, 3);

  auto* kind = new QGroupBox(QStringLiteral("Background"), page);
  Option2001 = Radio("Option2001", QStringLiteral("Single"), kind);
  Option2002 = Radio("Option2002", QStringLiteral("Gradient"), kind);
  Option2000 = Radio("Option2000", QStringLiteral("Photo or Image"), kind);
  // Gradient is the starting kind.
  Option2002->setChecked(true);
  Group(kind, {Option2001, Option2002, Option2000});
  Combo1000 = new QComboBox(kind);
  Combo1000->setObjectName(QStringLiteral("Combo1000"));
  // Items are added in the order of kGradientDirectionNames, so an item's index is used as the
  // gradientDirection value, as the setCurrentIndex cast below relies on.
  for (std::string_view name : core::kGradientDirectionNames) {
    Combo1000->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  Combo1000->setCurrentIndex(static_cast<int>(defaults.gradientDirection));
  // Edit1 is created but kept hidden. The photo row shows only the Browse button.
  Edit1 = new QLineEdit(kind);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->hide();
  cmdBrowse = new QPushButton(QStringLiteral("Browse..."), kind);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  auto* kindGrid = new QGridLayout(kind);
  // Swatch 0 goes with the single colour, and swatches 1 and 2 sit with the gradient's direction
  // box.
  kindGrid->addWidget(Option2001, 0, 0);
  kindGrid->addWidget(Swatch(0, kind), 0, 1, Qt::AlignLeft);
  kindGrid->addWidget(Option2002, 1, 0);
  auto* gradient = new QHBoxLayout;
  gradient->addWidget(Swatch(1, kind));
  gradient->addWidget(Swatch(2, kind));
  gradient->addWidget(Combo1000, 1);
  kindGrid->addLayout(gradient, 1, 1);
  kindGrid->addWidget(Option2000, 2, 0);
  kindGrid->addWidget(cmdBrowse, 2, 1, Qt::AlignLeft);

  auto* border = new QGroupBox(QStringLiteral("Border"), page);
  Option3000 = Radio("Option3000", QStringLiteral("None"), border);
  Option3001 = Radio("Option3001", QStringLiteral("Bevelled"), border);
  Option3002 = Radio("Option3002", QStringLiteral("Rounded"), border);
  // Rounded is the starting border.
  Option3002->setChecked(true);
  Group(border, {Option3000, Option3001, Option3002});
  // The thickness slider moves 4 per page step between the core's limits.
  ScrollBar1 = Slider("ScrollBar1", core::kBorderThicknessMin, core::kBorderThicknessMax, 4,
                      defaults.borderThickness, border);
  Label4 = ValueLabel("Label4", defaults.borderThickness, border);
  auto* borderGrid = new QGridLayout(border);
  borderGrid->addWidget(Option3000, 0, 0);
  borderGrid->addWidget(Option3001, 0, 1);
  borderGrid->addWidget(Option3002, 0, 2);
  borderGrid->addWidget(new QLabel(QStringLiteral("Thickness"), border), 1, 0);
  borderGrid->addWidget(ScrollBar1, 1, 1);
  borderGrid->addWidget(Label4, 1, 2);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(size);
  layout->addWidget(kind);
  layout->addWidget(border);
  layout->addStretch();
  return page;
}

// Banner page: the title text and its swatch, alignment, font, size, style toggles and shadow
// depth, then the banner's fill and its border. Defaults again come from a default-constructed
// BackgroundSettings.
QWidget* TfrmBackWizCls::BuildBannerPage() {
  auto* page = new QWidget(this);
  const core::BackgroundSettings defaults;

  auto* title = new QGroupBox(QStringLiteral("Title"), page);
  Text1 = new QLineEdit(title);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setPlaceholderText(QStringLiteral("Title text"));
  Option4000 = Radio("Option4000", QStringLiteral("Left aligned"), title);
  Option4001 = Radio("Option4001", QStringLiteral("Center aligned"), title);
  Option4002 = Radio("Option4002", QStringLiteral("Right aligned"), title);
  Option4000->setChecked(true);
  Group(title, {Option4000, Option4001, Option4002});
  cmbTB000 = new QComboBox(title);
  cmbTB000->setObjectName(QStringLiteral("cmbTB000"));
  // Every font family Qt knows on this desktop.
  cmbTB000->addItems(QFontDatabase::families());
  // Arial, or the face the desktop puts in its place (fontconfig's metric-compatible one).
  int arial = cmbTB000->findText(QStringLiteral("Arial"));
  // If no family is literally named Arial, Qt is asked which family a request for Arial resolves
  // to, and that name is looked up. If neither is listed, the first family is chosen.
  if (arial < 0) arial = cmbTB000->findText(QFontInfo(QFont(QStringLiteral("Arial"))).family());
  cmbTB000->setCurrentIndex(arial >= 0 ? arial : 0);
  Combo2 = new QComboBox(title);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  // The size list is not editable, so only these sizes can be picked; 18 starts selected.
  for (const char* text : {"10", "12", "14", "18", "24", "36", "48", "72"}) {
    Combo2->addItem(QString::fromLatin1(text));
  }
  Combo2->setCurrentText(QStringLiteral("18"));
  ToolButton1 = Toggle("ToolButton1", QStringLiteral("B"), QStringLiteral("Bold"), title);
  ToolButton2 = Toggle("ToolButton2", QStringLiteral("I"), QStringLiteral("Italic"), title);
  ToolButton3 = Toggle("ToolButton3", QStringLiteral("U"), QStringLiteral("Underline"), title);
  ToolButton4 = Toggle("ToolButton4", QStringLiteral("S"), QStringLiteral("Drop Shadow"), title);
  // Each style button shows its letter in the style it toggles. The drop-shadow button keeps the
  // plain font.
  QFont face = ToolButton1->font();
  face.setBold(true);
  ToolButton1->setFont(face);
  face.setBold(false);
  face.setItalic(true);
  ToolButton2->setFont(face);
  face.setItalic(false);
  face.setUnderline(true);
  ToolButton3->setFont(face);
  // Shadow depth runs from 1 to kShadowDepthMax, one step per page.
  ScrollBar2 = Slider("ScrollBar2", 1, core::kShadowDepthMax, 1, defaults.shadowDepth, title);
  ScrollBar2->setMinimumWidth(80);
  Label7 = ValueLabel("Label7", defaults.shadowDepth, title);
  auto* titleGrid = new QGridLayout(title);
  titleGrid->addWidget(Text1, 0, 0, 1, 4);
  // Swatch 3 sits beside the title text.
  titleGrid->addWidget(Swatch(3, title), 0, 4);
  titleGrid->addWidget(Option4000, 1, 0);
  titleGrid->addWidget(Option4001, 1, 1);
  titleGrid->addWidget(Option4002, 1, 2);
  auto* font = new QHBoxLayout;
  font->addWidget(cmbTB000, 1);
  font->addWidget(Combo2);
  for (QToolButton* button : {ToolButton1, ToolButton2, ToolButton3, ToolButton4}) {
    font->addWidget(button);
  }
  font->addWidget(ScrollBar2);
  font->addWidget(Label7);
  titleGrid->addLayout(font, 2, 0, 1, 5);

  auto* banner = new QGroupBox(QStringLiteral("Banner Background"), page);
  Option5000 = Radio("Option5000", QStringLiteral("None"), banner);
  Option5001 = Radio("Option5001", QStringLiteral("Single"), banner);
  Option5002 = Radio("Option5002", QStringLiteral("Gradient"), banner);
  Option5002->setChecked(true);
  Group(banner, {Option5000, Option5001, Option5002});
  Combo1001 = new QComboBox(banner);
  Combo1001->setObjectName(QStringLiteral("Combo1001"));
  // The same index-order rule as the background's gradient directions applies to bannerDirection.
  for (std::string_view name : core::kBannerDirectionNames) {
    Combo1001->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  Combo1001->setCurrentIndex(static_cast<int>(defaults.bannerDirection));
  CheckBox1 = new QCheckBox(QStringLiteral("Fade to background"), banner);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  auto* bannerGrid = new QGridLayout(banner);
  bannerGrid->addWidget(Option5000, 0, 0);
  bannerGrid->addWidget(Option5001, 1, 0);
  // Swatch 5 goes with the single banner colour, swatches 4 and 6 with the banner gradient, and
  // swatch 7 with the banner border.
  bannerGrid->addWidget(Swatch(5, banner), 1, 1, Qt::AlignLeft);
  bannerGrid->addWidget(Option5002, 2, 0);
  auto* gradient = new QHBoxLayout;
  gradient->addWidget(Swatch(4, banner));
  gradient->addWidget(Swatch(6, banner));
  gradient->addWidget(Combo1001, 1);
  bannerGrid->addLayout(gradient, 2, 1);
  bannerGrid->addWidget(CheckBox1, 3, 1);

  auto* edge = new QGroupBox(QStringLiteral("Banner Border"), page);
  Option6000 = Radio("Option6000", QStringLiteral("None"), edge);
  Option6001 = Radio("Option6001", QStringLiteral("Single"), edge);
  // The banner border starts as None.
  Option6000->setChecked(true);
  Group(edge, {Option6000, Option6001});
  Check1 = new QCheckBox(QStringLiteral("Create Box"), edge);
  Check1->setObjectName(QStringLiteral("Check1"));
  // Banner border thickness runs from 1 to kBannerBorderMax.
  HScroll2 = Slider("HScroll2", 1, core::kBannerBorderMax, 1, defaults.bannerBorderThickness, edge);
  HScroll2->setMinimumWidth(80);
  Label5 = ValueLabel("Label5", defaults.bannerBorderThickness, edge);
  auto* edgeRow = new QHBoxLayout(edge);
  edgeRow->addWidget(Option6000);
  edgeRow->addWidget(Option6001);
  edgeRow->addWidget(Swatch(7, edge));
  edgeRow->addWidget(Check1);
  edgeRow->addWidget(HScroll2, 1);
  edgeRow->addWidget(Label5);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(title);
  layout->addWidget(banner);
  layout->addWidget(edge);
  layout->addStretch();
  return page;
}

}  // namespace corvale::editor
