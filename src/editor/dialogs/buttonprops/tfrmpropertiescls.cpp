#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "core/foundation/cp1252.h"
#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/buttonprops/imagefiles.h"
#include "editor/dialogs/buttonprops/tfrmbtnwizcls.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/helptopics.h"
#include "pictures/pictures.h"
#include "richtext/richedit.h"

namespace corvale::editor {

namespace {

using core::ImageState;
using core::MessageAnswer;
using core::MessageButtons;
using core::MessageKind;

constexpr int kGraphical = 0;
constexpr int kWindows = 1;
constexpr int kText = 2;
constexpr int kTabAppearance = 0;
constexpr int kTabDescription = 2;
constexpr int kTabExecution = 1;
constexpr int kTipOpening = 1;
constexpr int kTipRestore = 6;
constexpr int kTipExecution = 8;
constexpr int kDescriptionWidth = 537;
constexpr int kDescriptionHeight = 241;
// Tool bars stacked above the tabs.
constexpr int kImageBar = 0;
constexpr int kFormatBar = 1;
constexpr int kWindowsBand = 2;
constexpr int kAppearanceBand = 3;

constexpr std::array<const char*, 4> kStateNames = {"Up", "Active", "Down", "Acc."};
constexpr std::array<const char*, 4> kStateCaptions = {"Up Images", "Active Images", "Down Images",
                                                       "Accessory Image"};

QString Q(std::string_view cp1252) { return QString::fromStdString(core::Cp1252ToUtf8(cp1252)); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

ImageState StateOf(int state) { return static_cast<ImageState>(state); }

// A Windows-1252 field from an edit, or nothing when it holds characters the file cannot.
std::optional<std::string> Field(const QString& text) {
  return core::Utf8ToCp1252(text.toStdString());
}

QLabel* Label(const char* text, QWidget* parent = nullptr) {
  auto* label = new QLabel(U(text), parent);
  label->setWordWrap(true);
  return label;
}

// The style's icons, decoded once per run rather than once per dialog.
QIcon StdIcon(QStyle::StandardPixmap pixmap) {
  static std::map<QStyle::StandardPixmap, QIcon> icons;
  auto found = icons.find(pixmap);
  if (found == icons.end()) {
    found = icons.emplace(pixmap, QApplication::style()->standardIcon(pixmap)).first;
  }
  return found->second;
}

}  // namespace

TfrmPropertiesCls::TfrmPropertiesCls(const core::TZVButton& object, ButtonDialogSetup setup,
                                     QWidget* parent)
    : QDialog(parent), source_(object), setup_(std::move(setup)) {
  setObjectName("TfrmPropertiesCls");
  setWindowTitle(U("Button Properties"));
  auto* layout = new QVBoxLayout(this);

  toolbars_ = new QStackedWidget(this);
  toolbars_->addWidget(BuildImageToolbar());
  toolbars_->addWidget(BuildFormatToolbar());
  auto* windowsBand = new QLabel(
      U("The format of Windows buttons is defined by the user and the operating system."));
  auto* appearanceBand =
      new QLabel(U("(Click the Appearance tab to reactivate the appearance toolbar.)"));
  for (QLabel* band : {windowsBand, appearanceBand}) {
    band->setAlignment(Qt::AlignCenter);
    band->setFrameShape(QFrame::StyledPanel);
    toolbars_->addWidget(band);
  }
  toolbars_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(toolbars_);

  tabs_ = new QTabWidget(this);
  tabs_->addTab(BuildAppearanceTab(), U("Appearance"));
  tabs_->addTab(BuildExecutionTab(), U("Execution"));
  tabs_->addTab(BuildDescriptionTab(), U("Description"));
  tabs_->addTab(BuildViewerTab(), U("Viewer"));
  tabs_->addTab(BuildPositionTab(), U("Position"));
  layout->addWidget(tabs_, 1);
  connect(tabs_, &QTabWidget::currentChanged, this, &TfrmPropertiesCls::OnTabChanged);

  auto* buttons = new QHBoxLayout();
  lblReading_ = new QLabel(U("Reading Properties..."), this);
  auto* cmdHelp = new QPushButton(U("&Help"), this);
  cmdOK_ = new QPushButton(U("&OK"), this);
  cmdCancel_ = new QPushButton(U("&Cancel"), this);
  cmdOK_->setObjectName("Command1000");
  cmdCancel_->setObjectName("Command1001");
  cmdOK_->setDefault(true);
  cmdOK_->setAutoDefault(true);
  buttons->addWidget(lblReading_);
  buttons->addStretch(1);
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  layout->addLayout(buttons);
  connect(cmdHelp, &QPushButton::clicked, this, &TfrmPropertiesCls::cmdHelp_Click);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmPropertiesCls::cmdOK_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &TfrmPropertiesCls::cmdCancel_Click);

  if (!setup_.showToolTips) {
    for (QWidget* child : findChildren<QWidget*>()) child->setToolTip({});
  }
  currentState_ = static_cast<int>(ImageState::Active);
  // Loading runs once the dialog is on screen, with "Reading Properties..." showing.
  loadTimer_ = new QTimer(this);
  loadTimer_->setSingleShot(true);
  loadTimer_->setInterval(10);
  connect(loadTimer_, &QTimer::timeout, this, &TfrmPropertiesCls::Form_Load);
  loadTimer_->start();
  tipTimer_ = new QTimer(this);
  tipTimer_->setInterval(100);
  connect(tipTimer_, &QTimer::timeout, this, [this] {
    if (!isVisible() || !loaded_) return;
    tipTimer_->stop();
    ShowTipOnce(kTipOpening);
  });
  tipTimer_->start();
}

TfrmPropertiesCls::~TfrmPropertiesCls() = default;

// ---- building the window ----

QToolButton* TfrmPropertiesCls::HelpTopicsButton() {
  auto* button = new QToolButton();
  button->setText(U("Help Topics"));
  button->setToolTip(U("Help Topics"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  const std::array<std::pair<const char*, const char*>, 5> topics = {{
      {"General Button Information", kHelpButtonGeneral},
      {"Creating Your Button Command", kHelpButtonCommand},
      {"Working with Button Images", kHelpButtonImages},
      {"Animating Your Buttons", kHelpAnimating},
      {"Using the AutoFill Feature", kHelpAutoFill},
  }};
  for (const auto& [caption, topic] : topics) {
    const std::string id = topic;
    menu->addAction(U(caption), this, [this, id] { ShowHelpTopic(id); });
  }
  button->setMenu(menu);
  return button;
}

QWidget* TfrmPropertiesCls::BuildImageToolbar() {
  auto* bar = new QToolBar();
  bar->setObjectName("ImageToolbar");
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  const auto add = [&](QStyle::StandardPixmap icon, const char* hint,
                       void (TfrmPropertiesCls::*slot)()) {
    QAction* action = bar->addAction(StdIcon(icon), U(hint), this, slot);
    action->setToolTip(U(hint));
    action->setObjectName(U(hint));
    return action;
  };
  bar->addWidget(new QLabel(U("Image ")));
  add(QStyle::SP_ArrowLeft, "Previous Image Type", &TfrmPropertiesCls::PreviousImageType);
  txtStateName_ = new QLineEdit();
  txtStateName_->setReadOnly(true);
  txtStateName_->setFixedWidth(fontMetrics().horizontalAdvance("Active") + 16);
  bar->addWidget(txtStateName_);
  add(QStyle::SP_ArrowRight, "Next Image Type", &TfrmPropertiesCls::NextImageType);
  add(QStyle::SP_DialogSaveButton, "Copy Current Image to Clipboard",
      &TfrmPropertiesCls::CopyCurrentImage);
  bar->addSeparator();
  bar->addWidget(new QLabel(U(" Frame ")));
  add(QStyle::SP_MediaSkipBackward, "First Frame", &TfrmPropertiesCls::FirstFrame);
  add(QStyle::SP_MediaSeekBackward, "Previous Frame", &TfrmPropertiesCls::PreviousFrameClick);
  txtFrame_ = new QLineEdit();
  txtFrame_->setReadOnly(true);
  txtFrame_->setFixedWidth(fontMetrics().horizontalAdvance("100") + 16);
  bar->addWidget(txtFrame_);
  add(QStyle::SP_MediaSeekForward, "Next Frame", &TfrmPropertiesCls::NextFrameClick);
  add(QStyle::SP_MediaSkipForward, "Last Frame", &TfrmPropertiesCls::LastFrameClick);
  bar->addSeparator();
  add(QStyle::SP_DialogOpenButton, "Set Current Image", &TfrmPropertiesCls::SetCurrentImage);
  add(QStyle::SP_FileDialogNewFolder, "Set New Image", &TfrmPropertiesCls::SetNewImage);
  QAction* autoFill = bar->addAction(U("AutoFill"), this, &TfrmPropertiesCls::AutoFillClick);
  autoFill->setToolTip(U("AutoFill Images"));
  autoFill->setObjectName("AutoFill");
  add(QStyle::SP_ArrowUp, "Move Image Back in Queue", &TfrmPropertiesCls::MoveImageBack);
  add(QStyle::SP_ArrowDown, "Move Image Forward in Queue", &TfrmPropertiesCls::MoveImageForward);
  add(QStyle::SP_TrashIcon, "Delete Current Image", &TfrmPropertiesCls::DeleteCurrentImage);
  bar->addSeparator();
  bar->addWidget(HelpTopicsButton());
  return bar;
}

QWidget* TfrmPropertiesCls::BuildFormatToolbar() {
  auto* bar = new QToolBar();
  bar->setObjectName("FormatToolbar");
  cboFont_ = new QFontComboBox();
  cboFont_->setMaximumWidth(180);
  cboSize_ = new QComboBox();
  cboSize_->setEditable(true);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
    cboSize_->addItem(QString::number(size));
  }
  bar->addWidget(cboFont_);
  bar->addWidget(cboSize_);
  cmdTextColour_ = new QToolButton();
  cmdTextColour_->setToolTip(U("Text Color"));
  cmdTextColour_->setObjectName("TextColor");
  bar->addWidget(cmdTextColour_);
  SetTextColourSwatch(Qt::black);
  connect(cmdTextColour_, &QToolButton::clicked, this, [this] {
    if (setup_.colours == nullptr) return;
    OpenColourDropDown(
        *setup_.colours,
        {cmdTextColour_, kButtonTextColour, textColour_, {}, [this](int target, QColor colour) {
           ReceiveColour(target, colour);
         }});
  });
  const auto toggle = [&](const char* text, const char* hint) {
    QAction* action = bar->addAction(U(text));
    action->setCheckable(true);
    action->setToolTip(U(hint));
    QFont font = bar->font();
    if (text[0] == 'B') font.setBold(true);
    if (text[0] == 'I') font.setItalic(true);
    if (text[0] == 'U') font.setUnderline(true);
    action->setFont(font);
    return action;
  };
  actBold_ = toggle("B", "Bold");
  actItalic_ = toggle("I", "Italic");
  actUnderline_ = toggle("U", "Underline");
  bar->addSeparator();
  auto* alignGroup = new QActionGroup(bar);
  const std::array<std::pair<const char*, Qt::Alignment>, 3> aligns = {
      {{"Align Left", Qt::AlignLeft},
       {"Center", Qt::AlignHCenter},
       {"Align Right", Qt::AlignRight}}};
  for (std::size_t i = 0; i < aligns.size(); ++i) {
    const Qt::Alignment alignment = aligns[i].second;
    QAction* action = bar->addAction(U(i == 0 ? "Left" : i == 1 ? "Center" : "Right"));
    action->setToolTip(U(aligns[i].first));
    action->setCheckable(true);
    alignGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, alignment] {
      rtfShared_->setAlignment(alignment);
      rtfShared_->setFocus();
    });
    actAlign_[i] = action;
  }
  bar->addSeparator();
  actSetAsDefault_ =
      bar->addAction(U("Set as Default"), this, &TfrmPropertiesCls::SetAsDefault_Click);
  actSetAsDefault_->setToolTip(
      U("Set the format of this button to be the default for new buttons"));
  bar->addWidget(HelpTopicsButton());

  connect(cboFont_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    if (syncing_) return;
    ApplyCharFormat([&](QTextCharFormat& format) { format.setFontFamilies({font.family()}); });
  });
  connect(cboSize_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    bool ok = false;
    const double size = text.toDouble(&ok);
    if (syncing_ || !ok || size <= 0) return;
    ApplyCharFormat([&](QTextCharFormat& format) { format.setFontPointSize(size); });
  });
  connect(actBold_, &QAction::triggered, this, [this](bool on) {
    ApplyCharFormat([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  });
  connect(actItalic_, &QAction::triggered, this,
          [this](bool on) { ApplyCharFormat([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(actUnderline_, &QAction::triggered, this, [this](bool on) {
    ApplyCharFormat([&](QTextCharFormat& f) { f.setFontUnderline(on); });
  });
  return bar;
}

QWidget* TfrmPropertiesCls::BuildAppearanceTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  auto* kinds = new QHBoxLayout();
  kinds->addWidget(new QLabel(U("Button Type:")));
  kindGroup_ = new QButtonGroup(this);
  const std::array<const char*, 3> captions = {"Graphical", "Windows", "Text"};
  for (int k = 0; k < 3; ++k) {
    auto* button = new QToolButton();
    button->setText(U(captions[static_cast<std::size_t>(k)]));
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(90);
    kindGroup_->addButton(button, k);
    kindButtons_[static_cast<std::size_t>(k)] = button;
    kinds->addWidget(button);
  }
  kinds->addStretch(1);
  connect(kindGroup_, &QButtonGroup::idClicked, this, &TfrmPropertiesCls::SetKind);
  layout->addLayout(kinds);
  appearancePanels_ = new QStackedWidget();
  appearancePanels_->addWidget(BuildGraphicalPanel());
  appearancePanels_->addWidget(BuildWindowsPanel());
  appearancePanels_->addWidget(BuildTextPanel());
  layout->addWidget(appearancePanels_, 1);
  return page;
}

QWidget* TfrmPropertiesCls::BuildGraphicalPanel() {
  auto* panel = new QWidget();
  auto* layout = new QHBoxLayout(panel);
  auto* boxes = new QGridLayout();
  for (int s = 0; s < core::kImageStates; ++s) {
    auto* cell = new QVBoxLayout();
    cell->addWidget(new QLabel(U(kStateCaptions[static_cast<std::size_t>(s)])));
    auto* frame = new QFrame();
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(2, 2, 2, 2);
    auto* box = new QLabel();
    box->setObjectName(QStringLiteral("picState%1").arg(s));
    box->setFixedSize(kStateBoxWidth, kStateBoxHeight);
    box->setAlignment(Qt::AlignCenter);
    box->installEventFilter(this);
    inner->addWidget(box);
    cell->addWidget(frame);
    picState_[static_cast<std::size_t>(s)] = box;
    stateFrames_[static_cast<std::size_t>(s)] = frame;
    boxes->addLayout(cell, s / 2, s % 2);
  }
  auto* left = new QVBoxLayout();
  left->addLayout(boxes);
  left->addStretch(1);
  layout->addLayout(left);
  auto* side = new QVBoxLayout();
  auto* autoFill = new QPushButton(U("AutoFill"));
  autoFill->setToolTip(U("AutoFill Images"));
  connect(autoFill, &QPushButton::clicked, this, &TfrmPropertiesCls::AutoFillClick);
  side->addWidget(autoFill);
  side->addWidget(new QLabel(U("Image Animation")));
  cboAnimation_ = new QComboBox();
  for (int mode = 0; mode <= static_cast<int>(core::AnimationMode::CycleContinuously); ++mode) {
    cboAnimation_->addItem(U(core::AnimationModeCaption(mode)));
  }
  side->addWidget(cboAnimation_);
  side->addWidget(new QLabel(U("Keyboard Shortcut:")));
  auto* shortcut = new QHBoxLayout();
  shortcut->addWidget(new QLabel(U("ALT +")));
  cboShortcut_ = new QComboBox();
  shortcut->addWidget(cboShortcut_, 1);
  side->addLayout(shortcut);
  auto* original = new QPushButton(U("Make Original Size"));
  connect(original, &QPushButton::clicked, this, &TfrmPropertiesCls::MakeOriginalSize);
  side->addWidget(original);
  side->addStretch(1);
  layout->addLayout(side);
  return panel;
}

QWidget* TfrmPropertiesCls::BuildWindowsPanel() {
  auto* panel = new QWidget();
  auto* layout = new QVBoxLayout(panel);
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(U("Caption")));
  txtCaption_ = new QLineEdit();
  row->addWidget(txtCaption_, 1);
  layout->addLayout(row);
  // A label caption's "&&" shows one ampersand; this label shows its text as it is.
  layout->addWidget(
      Label("Enter an ampersand (&) before a character to create a keyboard "
            "shortcut to this button."));
  auto* size = new QGroupBox(U("Size"));
  auto* grid = new QGridLayout(size);
  sldWidth_ = new QSlider(Qt::Horizontal);
  sldHeight_ = new QSlider(Qt::Vertical);
  sldHeight_->setInvertedAppearance(true);
  samplePanel_ = new QWidget();
  samplePanel_->setFixedSize(kCaptionWidthMax + 16, kCaptionHeightMax + 16);
  cmdSample_ = new QPushButton(samplePanel_);
  cmdSample_->move(8, 8);
  lblSize_ = new QLabel();
  grid->addWidget(sldWidth_, 0, 1);
  grid->addWidget(sldHeight_, 1, 0);
  grid->addWidget(samplePanel_, 1, 1);
  grid->addWidget(lblSize_, 2, 1);
  layout->addWidget(size);
  layout->addWidget(
      Label("The color of the button and text placed on it are set by the user's "
            "computer settings."));
  layout->addStretch(1);
  connect(txtCaption_, &QLineEdit::textChanged, cmdSample_, &QPushButton::setText);
  return panel;
}

QWidget* TfrmPropertiesCls::BuildTextPanel() {
  auto* panel = new QWidget();
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(U("Type your button caption below")));
  auto* grid = new QGridLayout();
  sldTextWidth_ = new QSlider(Qt::Horizontal);
  sldTextHeight_ = new QSlider(Qt::Vertical);
  sldTextHeight_->setInvertedAppearance(true);
  captionPanel_ = new QWidget();
  captionPanel_->setObjectName("CaptionPanel");
  captionPanel_->setFixedSize(kCaptionWidthMax + 16, kCaptionHeightMax + 16);
  captionPanel_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(captionPanel_, &QWidget::customContextMenuRequested, this, [this] {
    if (setup_.colours == nullptr) return;
    OpenColourDropDown(*setup_.colours,
                       {captionPanel_,
                        kButtonCaptionBackground,
                        rtfShared_->palette().color(QPalette::Base),
                        {},
                        [this](int target, QColor colour) { ReceiveColour(target, colour); }});
  });
  captionOutline_ = new QFrame(captionPanel_);
  captionOutline_->setStyleSheet("border: 1px dashed palette(mid);");
  rtfShared_ = new QTextEdit(captionPanel_);
  rtfShared_->setObjectName("rtfShared");
  rtfShared_->setAcceptRichText(true);
  rtfShared_->setFrameShape(QFrame::NoFrame);
  rtfShared_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rtfShared_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rtfShared_->setContextMenuPolicy(Qt::CustomContextMenu);
  rtfShared_->move(8, 8);
  connect(rtfShared_, &QTextEdit::customContextMenuRequested, this, [this] {
    if (setup_.colours == nullptr) return;
    OpenColourDropDown(*setup_.colours,
                       {rtfShared_,
                        kButtonAccessoryBackground,
                        rtfShared_->palette().color(QPalette::Base),
                        {},
                        [this](int target, QColor colour) { ReceiveColour(target, colour); }});
  });
  connect(rtfShared_, &QTextEdit::textChanged, this, &TfrmPropertiesCls::OnRichTextChanged);
  connect(rtfShared_, &QTextEdit::cursorPositionChanged, this,
          &TfrmPropertiesCls::OnSelectionFormat);
  connect(rtfShared_, &QTextEdit::selectionChanged, this, &TfrmPropertiesCls::OnSelectionFormat);
  lblTextSize_ = new QLabel();
  grid->addWidget(sldTextWidth_, 0, 1);
  grid->addWidget(sldTextHeight_, 1, 0);
  grid->addWidget(captionPanel_, 1, 1);
  grid->addWidget(lblTextSize_, 2, 1);
  grid->setColumnStretch(2, 1);
  layout->addLayout(grid);
  auto* shortcut = new QHBoxLayout();
  shortcut->addWidget(new QLabel(U("Keyboard Shortcut:")));
  shortcut->addWidget(new QLabel(U("ALT +")));
  cboTextShortcut_ = new QComboBox();
  shortcut->addWidget(cboTextShortcut_);
  shortcut->addStretch(1);
  layout->addLayout(shortcut);
  layout->addWidget(
      Label("The background color will automatically change to allow the sample "
            "text to be visible. Alternatively you can right-click on the area to "
            "set the color manually. The background color is used for the preview "
            "only."));
  layout->addStretch(1);

  for (QSlider* slider : {sldWidth_, sldTextWidth_})
    slider->setRange(kCaptionSizeMin, kCaptionWidthMax);
  for (QSlider* slider : {sldHeight_, sldTextHeight_})
    slider->setRange(kCaptionSizeMin, kCaptionHeightMax);
  for (QSlider* slider : {sldWidth_, sldHeight_, sldTextWidth_, sldTextHeight_}) {
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
      const bool windows = slider == sldWidth_ || slider == sldHeight_;
      SetCaptionSize(windows ? sldWidth_->value() : sldTextWidth_->value(),
                     windows ? sldHeight_->value() : sldTextHeight_->value(), slider);
    });
  }
  for (const std::string& entry : ShortcutEntries()) {
    cboShortcut_->addItem(QString::fromStdString(entry));
    cboTextShortcut_->addItem(QString::fromStdString(entry));
  }
  connect(cboShortcut_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (cboTextShortcut_->currentIndex() != index) cboTextShortcut_->setCurrentIndex(index);
  });
  connect(cboTextShortcut_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (cboShortcut_->currentIndex() != index) cboShortcut_->setCurrentIndex(index);
  });
  return panel;
}

QWidget* TfrmPropertiesCls::BuildExecutionTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(U("Button Command")));
  auto* row = new QHBoxLayout();
  txtCommand_ = new QLineEdit();
  txtCommand_->setToolTip(U("Command to execute when button clicked"));
  row->addWidget(txtCommand_, 1);
  auto* info = new QPushButton(U("Command Information"));
  auto* wizard = new QPushButton(U("Command Wizard"));
  wizard->setToolTip(U("Fill out Execution details using a Wizard"));
  row->addWidget(info);
  row->addWidget(wizard);
  layout->addLayout(row);
  layout->addWidget(new QLabel(U("CommandLine Arguments (advanced users only)")));
  auto* row2 = new QHBoxLayout();
  txtArguments_ = new QLineEdit();
  txtArguments_->setToolTip(U("Argument to pass to command application, advanced users only"));
  row2->addWidget(txtArguments_, 1);
  auto* info2 = new QPushButton(U("Command Information"));
  row2->addWidget(info2);
  layout->addLayout(row2);
  layout->addSpacing(8);
  chkMinimize_ = new QCheckBox(U("When clicked the menu should minimize."));
  chkRestore_ = new QCheckBox(U("Restore menu when the launched window closes."));
  chkExit_ = new QCheckBox(U("Exit the menu system when this button is clicked."));
  chkExit_->setToolTip(U("Terminate Autorun Corvale"));
  chkMaximize_ = new QCheckBox(U("Maximize launched window."));
  layout->addWidget(chkMinimize_);
  auto* indented = new QHBoxLayout();
  indented->addSpacing(24);
  indented->addWidget(chkRestore_);
  layout->addLayout(indented);
  layout->addWidget(chkExit_);
  layout->addWidget(chkMaximize_);
  layout->addStretch(1);
  connect(info, &QPushButton::clicked, this, &TfrmPropertiesCls::CommandInformation_Click);
  connect(info2, &QPushButton::clicked, this, [this] { ShowHelpTopic(kHelpCommandArguments); });
  connect(wizard, &QPushButton::clicked, this, &TfrmPropertiesCls::CommandWizard_Click);
  connect(chkExit_, &QCheckBox::toggled, this, &TfrmPropertiesCls::OnExitToggled);
  connect(chkRestore_, &QCheckBox::toggled, this, &TfrmPropertiesCls::OnRestoreToggled);
  return page;
}

QWidget* TfrmPropertiesCls::BuildDescriptionTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(U("Accessory Text")));
  descriptionHolder_ = new QWidget();
  descriptionHolder_->setFixedSize(kDescriptionWidth, kDescriptionHeight);
  layout->addWidget(descriptionHolder_);
  layout->addWidget(
      Label("The text above will show in the Accessory Text box when the user "
            "either moves their mouse over the button, or presses TAB to activate "
            "the button."));
  layout->addWidget(
      Label("The background color has been automatically for editing purposes. "
            "Alternatively you can right-click on the area to set the color "
            "manually. The background color is used for the preview only."));
  layout->addStretch(1);
  return page;
}

QWidget* TfrmPropertiesCls::BuildViewerTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  chkViewer_ = new QCheckBox(U("This file requires a specific viewer"));
  layout->addWidget(chkViewer_);
  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(U("Viewer Name")), 0, 0);
  txtViewerName_ = new QLineEdit();
  grid->addWidget(txtViewerName_, 0, 1);
  cmdRetrieve_ = new QPushButton(U("Retrieve"));
  grid->addWidget(cmdRetrieve_, 0, 2);
  grid->addWidget(new QLabel(U("Viewer Version")), 1, 0);
  txtViewerVersion_ = new QLineEdit();
  grid->addWidget(txtViewerVersion_, 1, 1);
  chkOrAbove_ = new QCheckBox(U("Requires this version OR ABOVE"));
  grid->addWidget(chkOrAbove_, 2, 1);
  layout->addLayout(grid);
  layout->addWidget(
      Label("You would normally NOT set your link to require a specific "
            "viewer/version. You should only require a specific viewer if you know "
            "your document has known issues with other viewers or previous releases "
            "of the required viewer."));
  layout->addWidget(
      Label("If the required viewer or version is not the default viewer on the "
            "user's system, then your viewer installation menu (see Help) will be "
            "brought up. If you have not included a viewer installation menu, the "
            "menu will notify the user they do not have a suitable viewer to open "
            "the document."));
  layout->addStretch(1);
  connect(chkViewer_, &QCheckBox::toggled, this, &TfrmPropertiesCls::OnViewerToggled);
  connect(cmdRetrieve_, &QPushButton::clicked, this, &TfrmPropertiesCls::Retrieve_Click);
  return page;
}

QWidget* TfrmPropertiesCls::BuildPositionTab() {
  auto* page = new QWidget();
  auto* layout = new QVBoxLayout(page);
  auto* location = new QGroupBox(U("Location"));
  auto* grid = new QGridLayout(location);
  const std::array<const char*, 4> captions = {"Left Edge", "Top Edge", "Width", "Height"};
  std::array<QLineEdit**, 4> edits = {&txtLeft_, &txtTop_, &txtWidth_, &txtHeight_};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    grid->addWidget(new QLabel(U(captions[i])), static_cast<int>(i), 0);
    auto* edit = new QLineEdit();
    edit->setMaximumWidth(100);
    grid->addWidget(edit, static_cast<int>(i), 1);
    *edits[i] = edit;
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { CheckPositionEdit(edit); });
  }
  grid->setColumnStretch(2, 1);
  layout->addWidget(location);
  auto* tab = new QHBoxLayout();
  tab->addWidget(new QLabel(U("Tab Index:")));
  txtTabIndex_ = new QLineEdit();
  txtTabIndex_->setReadOnly(true);
  txtTabIndex_->setMaximumWidth(60);
  tab->addWidget(txtTabIndex_);
  tab->addStretch(1);
  layout->addLayout(tab);
  chkDefault_ = new QCheckBox(U("Make this the default button."));
  layout->addWidget(chkDefault_);
  layout->addStretch(1);
  return page;
}

// ---- loading ----

void TfrmPropertiesCls::Form_Load() {
  // Loading runs once, from the timer or from whoever cannot wait for it.
  loadTimer_->stop();
  if (loaded_) return;
  currentFrame_.fill(0);
  currentState_ = static_cast<int>(ImageState::Up);
  record_ = source_;
  DrawStateBoxes();
  SelectState(static_cast<int>(ImageState::Up));

  chkMinimize_->setChecked(record_.minimizeOnClick != 0);
  chkRestore_->setChecked(record_.restoreOnClose != 0);
  chkMaximize_->setChecked(record_.maximizeLaunched != 0);
  chkExit_->setChecked(record_.exitOnClick != 0);
  txtCommand_->setText(Q(record_.command));
  txtArguments_->setText(Q(record_.arguments));

  txtLeft_->setText(QString::number(record_.left));
  txtTop_->setText(QString::number(record_.top));
  txtWidth_->setText(QString::number(record_.width));
  txtHeight_->setText(QString::number(record_.height));
  const core::TZVMenu* menu = setup_.menu;
  chkDefault_->setChecked(menu != nullptr && setup_.objectIndex > 0 &&
                          menu->defaultButton == setup_.objectIndex);
  txtTabIndex_->setText(QString::number(setup_.objectIndex));

  cboAnimation_->setCurrentIndex(record_.animationMode >= 0 &&
                                         record_.animationMode < cboAnimation_->count()
                                     ? record_.animationMode
                                     : 0);
  const int shortcut = cboShortcut_->findText(Q(record_.shortcutKey));
  cboShortcut_->setCurrentIndex(shortcut < 0 ? 0 : shortcut);

  if (record_.caption.empty()) {
    record_.caption = "Button " + std::to_string(menu != nullptr ? menu->objectCount : 0);
  }
  QTextEdit hidden;
  if (record_.Is(core::ObjectKind::TextButton)) {
    captionRtf_ = record_.caption;
    richtext::SetRichText(hidden, captionRtf_);
    txtCaption_->setText(hidden.toPlainText());
  } else {
    txtCaption_->setText(Q(record_.caption));
    hidden.setPlainText(Q(record_.caption));
    captionRtf_ = richtext::GetRichText(hidden);
  }
  accessoryRtf_ = record_.accessoryText;
  SetEditorMode(true);
  SetEditorMode(false);
  cmdSample_->setText(txtCaption_->text());
  const int width = std::clamp(record_.width, kCaptionSizeMin, kCaptionWidthMax);
  const int height = std::clamp(record_.height, kCaptionSizeMin, kCaptionHeightMax);
  SetCaptionSize(width, height, nullptr);

  chkViewer_->setChecked(record_.requiresViewer == 1);
  OnViewerToggled(chkViewer_->isChecked());
  if (chkViewer_->isChecked()) {
    txtViewerName_->setText(Q(record_.viewerName));
    txtViewerVersion_->setText(Q(record_.viewerVersion));
    chkOrAbove_->setChecked(record_.viewerOrAbove == 1);
  }

  const int kind = record_.kind >= kGraphical && record_.kind <= kText ? record_.kind : kGraphical;
  SetKind(kind);
  loaded_ = true;
  lblReading_->hide();
}

// ---- kinds, tabs, toolbars ----

QWidget* TfrmPropertiesCls::CurrentAppearancePanel() const {
  return appearancePanels_->currentWidget();
}

void TfrmPropertiesCls::SetKind(int kind) {
  kind_ = kind;
  kindButtons_[static_cast<std::size_t>(kind)]->setChecked(true);
  appearancePanels_->setCurrentIndex(kind);
  if (kind == kText) SetEditorMode(false);
  if (kind == kWindows) cmdSample_->setText(txtCaption_->text());
  const bool colourAndAlign = kind != kWindows;
  cmdTextColour_->setEnabled(colourAndAlign);
  for (QAction* action : actAlign_) action->setEnabled(colourAndAlign);
  ShowToolbars();
}

void TfrmPropertiesCls::ShowToolbars() {
  const int tab = tabs_->currentIndex();
  if (tab == kTabAppearance) {
    toolbars_->setCurrentIndex(kind_ == kGraphical ? kImageBar
                               : kind_ == kText    ? kFormatBar
                                                   : kWindowsBand);
  } else if (tab == kTabDescription) {
    toolbars_->setCurrentIndex(kFormatBar);
  } else {
    toolbars_->setCurrentIndex(kAppearanceBand);
  }
}

void TfrmPropertiesCls::OnTabChanged(int index) {
  if (index == kTabAppearance) {
    SetEditorMode(false);
  } else if (index == kTabDescription) {
    SetEditorMode(true);
    cmdTextColour_->setEnabled(true);
    for (QAction* action : actAlign_) action->setEnabled(true);
    rtfShared_->setFocus();
  }
  if (index == kTabAppearance) SetKind(kind_);
  ShowToolbars();
  if (index == kTabExecution && loaded_) ShowTipOnce(kTipExecution);
}

void TfrmPropertiesCls::SetEditorMode(bool accessory) {
  if (editorModeSet_ && accessory == accessoryMode_) return;
  editorModeSet_ = true;
  accessoryMode_ = accessory;
  loadingRich_ = true;
  if (accessory) {
    rtfShared_->setParent(descriptionHolder_);
    rtfShared_->setGeometry(0, 0, kDescriptionWidth, kDescriptionHeight);
    rtfShared_->setFrameShape(QFrame::StyledPanel);
    richtext::SetRichText(*rtfShared_, accessoryRtf_);
  } else {
    rtfShared_->setParent(captionPanel_);
    rtfShared_->setGeometry(8, 8, sldTextWidth_->value(), sldTextHeight_->value());
    rtfShared_->setFrameShape(QFrame::NoFrame);
    richtext::SetRichText(*rtfShared_, captionRtf_);
  }
  rtfShared_->moveCursor(QTextCursor::Start);
  rtfShared_->show();
  loadingRich_ = false;
  // A backdrop the text can be read on, unless the author chose the caption's by hand.
  if (accessory || !manualPreviewBackground_) {
    const QColor text = rtfShared_->currentCharFormat().foreground().color();
    QPalette palette = rtfShared_->palette();
    palette.setColor(QPalette::Base, NeedsDarkBackground(text.red(), text.green(), text.blue())
                                         ? Qt::black
                                         : Qt::white);
    rtfShared_->setPalette(palette);
  }
}

void TfrmPropertiesCls::OnRichTextChanged() {
  if (loadingRich_) return;
  (accessoryMode_ ? accessoryRtf_ : captionRtf_) = richtext::GetRichText(*rtfShared_);
}

void TfrmPropertiesCls::ApplyCharFormat(const std::function<void(QTextCharFormat&)>& change) {
  QTextCursor cursor = rtfShared_->textCursor();
  const bool whole = !cursor.hasSelection();
  if (whole) cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  change(format);
  cursor.mergeCharFormat(format);
  if (whole) {
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
  }
  rtfShared_->setTextCursor(cursor);
  OnRichTextChanged();
}

void TfrmPropertiesCls::OnSelectionFormat() {
  const QTextCharFormat format = rtfShared_->currentCharFormat();
  syncing_ = true;
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty()) cboFont_->setCurrentFont(QFont(families.front()));
  if (format.fontPointSize() > 0) cboSize_->setCurrentText(QString::number(format.fontPointSize()));
  actBold_->setChecked(format.fontWeight() >= QFont::Bold);
  actItalic_->setChecked(format.fontItalic());
  actUnderline_->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = rtfShared_->alignment();
  actAlign_[0]->setChecked(alignment & Qt::AlignLeft);
  actAlign_[1]->setChecked(alignment & Qt::AlignHCenter);
  actAlign_[2]->setChecked(alignment & Qt::AlignRight);
  SetTextColourSwatch(format.foreground().color());
  syncing_ = false;
}

void TfrmPropertiesCls::SetTextColourSwatch(const QColor& colour) {
  textColour_ = colour;
  // "A" over a band of the colour, as the design's 16 x 16 icon with its swatch rows 12..15.
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setPen(palette().color(QPalette::WindowText));
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, "A");
  painter.fillRect(0, 12, 16, 4, colour);
  painter.end();
  cmdTextColour_->setIcon(QIcon(icon));
}

void TfrmPropertiesCls::ApplyTextColour(const QColor& colour) {
  ApplyCharFormat([&](QTextCharFormat& format) { format.setForeground(colour); });
  SetTextColourSwatch(colour);
  if (!manualPreviewBackground_) {
    QPalette palette = rtfShared_->palette();
    palette.setColor(
        QPalette::Base,
        NeedsDarkBackground(colour.red(), colour.green(), colour.blue()) ? Qt::black : Qt::white);
    rtfShared_->setPalette(palette);
  }
}

void TfrmPropertiesCls::ReceiveColour(int target, const QColor& colour) {
  if (target == kButtonTextColour) {
    ApplyTextColour(colour);
    return;
  }
  QPalette palette = rtfShared_->palette();
  palette.setColor(QPalette::Base, colour);
  if (target == kButtonCaptionBackground) {
    manualPreviewBackground_ = true;
    rtfShared_->setPalette(palette);
  } else if (target == kButtonAccessoryBackground) {
    rtfShared_->setPalette(palette);
  }
}

void TfrmPropertiesCls::SetCaptionSize(int width, int height, QObject* from) {
  if (syncing_) return;
  syncing_ = true;
  for (QSlider* slider : {sldWidth_, sldTextWidth_}) {
    if (slider != from) slider->setValue(width);
  }
  for (QSlider* slider : {sldHeight_, sldTextHeight_}) {
    if (slider != from) slider->setValue(height);
  }
  syncing_ = false;
  if (from != nullptr) {
    txtWidth_->setText(QString::number(width));
    txtHeight_->setText(QString::number(height));
  }
  cmdSample_->setGeometry(8, 8, width, height);
  if (!accessoryMode_) rtfShared_->setGeometry(8, 8, width, height);
  captionOutline_->setGeometry(7, 7, width + 2, height + 2);
  const QString text = QStringLiteral("%1 x %2").arg(width).arg(height);
  lblSize_->setText(text);
  lblTextSize_->setText(text);
}

// ---- state boxes and frames ----

void TfrmPropertiesCls::DrawStateBox(int state) {
  QLabel* box = picState_[static_cast<std::size_t>(state)];
  const int frame = currentFrame_[static_cast<std::size_t>(state)];
  const core::Bitmap* picture = record_.frames.Get(StateOf(state), frame);
  if (picture == nullptr || picture->Empty()) {
    box->setPixmap({});
    box->setText(U("(Right-click to set)"));
    return;
  }
  const qreal ratio = box->devicePixelRatioF();
  QImage canvas(QSize(kStateBoxWidth, kStateBoxHeight) * ratio, QImage::Format_RGB32);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(palette().color(QPalette::Dark));
  const BoxPlacement place = PlaceInStateBox(picture->width, picture->height);
  {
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
  txtFrame_->setText(QString::number(CurrentFrame() + 1));
  txtStateName_->setText(U(kStateNames[static_cast<std::size_t>(currentState_)]));
  for (int s = 0; s < core::kImageStates; ++s) {
    // The selection marker: the current state's box gets a highlighted frame.
    QPalette palette = stateFrames_[static_cast<std::size_t>(s)]->palette();
    palette.setColor(QPalette::WindowText, s == currentState_ ? palette.color(QPalette::Highlight)
                                                              : palette.color(QPalette::Mid));
    stateFrames_[static_cast<std::size_t>(s)]->setPalette(palette);
  }
  DrawStateBox(currentState_);
}

bool TfrmPropertiesCls::eventFilter(QObject* watched, QEvent* event) {
  for (int s = 0; s < core::kImageStates; ++s) {
    if (watched != picState_[static_cast<std::size_t>(s)]) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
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

void TfrmPropertiesCls::PreviousImageType() { SelectState((currentState_ + 3) % 4); }
void TfrmPropertiesCls::NextImageType() { SelectState((currentState_ + 1) % 4); }

void TfrmPropertiesCls::FirstFrame() {
  currentFrame_[static_cast<std::size_t>(currentState_)] = 0;
  AfterImageOperation();
}

void TfrmPropertiesCls::PreviousFrameClick() {
  const FrameStep step = PreviousFrame(CurrentFrame());
  if (step.beep) QApplication::beep();
  currentFrame_[static_cast<std::size_t>(currentState_)] = step.frame;
  AfterImageOperation();
}

void TfrmPropertiesCls::NextFrameClick() {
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
  if (state == ImageState::Up && frame == 0) {
    txtWidth_->setText(QString::number(picture.width));
    txtHeight_->setText(QString::number(picture.height));
  }
  record_.frames.Set(state, frame, std::move(picture));
}

std::optional<core::Bitmap> TfrmPropertiesCls::OpenImage() {
  if (!setup_.chooseImage) return std::nullopt;
  const std::optional<std::string> chosen = setup_.chooseImage(this, setup_.lastImageFolder);
  if (!chosen || chosen->empty()) return std::nullopt;
  const std::filesystem::path path(*chosen);
  lastImageName_ = path.filename().string();
  std::string folder = path.parent_path().string();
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
  const QSize size(picture->width, picture->height);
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
  const core::Bitmap* picture = record_.frames.Get(ImageState::Up, 0);
  if (picture == nullptr || picture->Empty()) return;
  txtWidth_->setText(QString::number(picture->width));
  txtHeight_->setText(QString::number(picture->height));
}

void TfrmPropertiesCls::AutoFillClick() {
  ShowTipOnce(5);
  if (!setup_.chooseImage) return;
  const std::optional<std::string> chosen = setup_.chooseImage(this, setup_.lastImageFolder);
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
        if (!std::filesystem::is_regular_file(file, error)) return read;
        read.found = true;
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
  if (const core::Bitmap* up = record_.frames.Get(ImageState::Up, 0)) {
    txtWidth_->setText(QString::number(up->width));
    txtHeight_->setText(QString::number(up->height));
  }
  if (!result.error.empty()) {
    Ask(result.error, MessageKind::Error);
  }
  currentFrame_.fill(0);
  currentState_ = static_cast<int>(ImageState::Up);
  DrawStateBoxes();
  AfterImageOperation();
  if (result.error.empty()) Tell(result.report);
}

// ---- Execution, Viewer, Position ----

void TfrmPropertiesCls::OnExitToggled(bool checked) {
  if (checked) {
    savedMinimize_ = chkMinimize_->isChecked();
    savedRestore_ = chkRestore_->isChecked();
    const QSignalBlocker blockRestore(chkRestore_);
    chkMinimize_->setChecked(false);
    chkRestore_->setChecked(false);
    chkMinimize_->setEnabled(false);
    chkRestore_->setEnabled(false);
  } else {
    chkMinimize_->setEnabled(true);
    chkRestore_->setEnabled(true);
    const QSignalBlocker blockRestore(chkRestore_);
    chkMinimize_->setChecked(savedMinimize_);
    chkRestore_->setChecked(savedRestore_);
  }
}

void TfrmPropertiesCls::OnRestoreToggled(bool checked) {
  if (!checked) return;
  chkMinimize_->setChecked(true);
  if (loaded_) ShowTipOnce(kTipRestore);
}

void TfrmPropertiesCls::OnViewerToggled(bool checked) {
  for (QWidget* control : std::initializer_list<QWidget*>{txtViewerName_, txtViewerVersion_,
                                                          chkOrAbove_, cmdRetrieve_}) {
    control->setEnabled(checked);
  }
  if (!checked) {
    txtViewerName_->setText(U(kNotApplicable));
    txtViewerVersion_->setText(U(kNotApplicable));
    return;
  }
  if (loaded_) Retrieve_Click();
}

void TfrmPropertiesCls::Retrieve_Click() {
  const std::string fileName = CommandFileName(txtCommand_->text().toStdString());
  const std::string program =
      setup_.defaultProgram && !fileName.empty() ? setup_.defaultProgram(fileName) : std::string();
  if (program.empty()) {
    txtViewerName_->setText(U(kNoViewerFound));
    txtViewerVersion_->setText(U(kNotApplicable));
    chkOrAbove_->setChecked(false);
    return;
  }
  const std::string version = setup_.programVersion ? setup_.programVersion(program) : "";
  const std::string name = setup_.programName ? setup_.programName(program) : "";
  txtViewerVersion_->setText(QString::fromStdString(version.empty() ? "0" : version));
  txtViewerName_->setText(QString::fromStdString(name.empty() ? kNotApplicable : name));
}

int TfrmPropertiesCls::PositionFallback(QLineEdit* edit) const {
  if (edit == txtLeft_) return source_.left;
  if (edit == txtTop_) return source_.top;
  if (edit == txtWidth_) return source_.width;
  return source_.height;
}

void TfrmPropertiesCls::CheckPositionEdit(QLineEdit* edit) {
  if (PositionValue(edit->text().toStdString())) return;
  QApplication::beep();
  edit->setText(QString::number(PositionFallback(edit)));
}

bool TfrmPropertiesCls::MakeDefaultButton() const { return chkDefault_->isChecked(); }

// ---- help, tips, messages ----

core::MessageAnswer TfrmPropertiesCls::Ask(const std::string& text, MessageKind kind,
                                           MessageButtons buttons) {
  if (setup_.prompter == nullptr)
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  return setup_.prompter->ShowMessageBox(core::Cp1252ToUtf8(text), kind, buttons, "");
}

void TfrmPropertiesCls::ShowTipOnce(int tip) {
  if (setup_.showTip) setup_.showTip(tip);
}

void TfrmPropertiesCls::ShowHelpTopic(const std::string& topic) {
  if (setup_.openHelp) setup_.openHelp(topic);
}

void TfrmPropertiesCls::cmdHelp_Click() { ShowHelpTopic(kHelpButtonGeneral); }

void TfrmPropertiesCls::CommandInformation_Click() {
  if (Ask(kCommandInformation, MessageKind::Information, MessageButtons::YesNo) ==
      MessageAnswer::Yes) {
    ShowHelpTopic(kHelpButtonCommand);
  }
}

void TfrmPropertiesCls::CommandWizard_Click() {
  TfrmBtnWizCls wizard(*this, setup_.menuFolder, setup_.chooseTarget, setup_.prompter, this);
  wizard.exec();
}

void TfrmPropertiesCls::SetAsDefault_Click() {
  NewButtonDefaults defaults;
  defaults.kind = kText;
  defaults.caption = richtext::GetRichText(*rtfShared_);
  defaults.width = sldTextWidth_->value();
  defaults.height = sldTextHeight_->value();
  defaults_ = defaults;
}

// ---- OK and Cancel ----

void TfrmPropertiesCls::cmdOK_Click() {
  if (!loaded_) return;
  // 1. A graphical button needs its resting picture.
  if (kind_ == kGraphical && !record_.frames.HasFrame(ImageState::Up, 0)) {
    Tell(kNoUpImage);
    return;
  }
  // Texts the file cannot hold are refused before anything is stored.
  const std::optional<std::string> command = Field(txtCommand_->text());
  const std::optional<std::string> arguments = Field(txtArguments_->text());
  const std::optional<std::string> caption = Field(txtCaption_->text());
  const std::optional<std::string> viewerName = Field(txtViewerName_->text());
  const std::optional<std::string> viewerVersion = Field(txtViewerVersion_->text());
  const std::array<std::pair<const char*, bool>, 5> fields = {{
      {"Button Command", command.has_value()},
      {"CommandLine Arguments", arguments.has_value()},
      {"Caption", caption.has_value()},
      {"Viewer Name", viewerName.has_value()},
      {"Viewer Version", viewerVersion.has_value()},
  }};
  for (const auto& [name, ok] : fields) {
    if (!ok) {
      Ask(std::string("The \"") + name +
              "\" text holds characters that a menu file cannot store. Please use only "
              "Western European (Windows-1252) characters.",
          MessageKind::Warning);
      return;
    }
  }
  // 2. %CD% belongs in the arguments.
  if (const std::optional<std::string> corrected = CorrectCdCommand(*command)) {
    txtCommand_->setText(Q(*corrected));
    Ask(kCdInCommand, MessageKind::Warning);
    Tell(std::string(kEditorTitle) + kCommandCorrected);
    return;
  }
  // 3. One shortcut per menu.
  if (setup_.menu != nullptr &&
      ShortcutInUse(*setup_.menu, setup_.objectIndex, cboShortcut_->currentText().toStdString())) {
    if (Ask(kShortcutInUse, MessageKind::Warning, MessageButtons::YesNoCancel) ==
        MessageAnswer::Cancel) {
      return;
    }
    cboShortcut_->setCurrentIndex(0);
  }
  // 4. Frames that will never play.
  if (cboAnimation_->currentIndex() == 0 && kind_ == kGraphical &&
      HasAnimationFrames(record_.frames)) {
    if (Ask(kFramesWithoutAnimation, MessageKind::Confirmation, MessageButtons::YesNoCancel) !=
        MessageAnswer::No) {
      return;
    }
  }
  const std::optional<int> left = PositionValue(txtLeft_->text().toStdString());
  const std::optional<int> top = PositionValue(txtTop_->text().toStdString());
  const std::optional<int> width = PositionValue(txtWidth_->text().toStdString());
  const std::optional<int> height = PositionValue(txtHeight_->text().toStdString());
  // 5. The defaults for new buttons follow a graphical or Windows button.
  if (kind_ != kText) {
    NewButtonDefaults defaults = defaults_.value_or(NewButtonDefaults{});
    defaults.kind = kGraphical;
    defaults_ = defaults;
  }
  // 6. The working record takes the controls' values.
  record_.command = *command;
  record_.arguments = *arguments;
  record_.accessoryText = accessoryRtf_;
  record_.minimizeOnClick = chkMinimize_->isChecked() ? -1 : 0;
  record_.exitOnClick = chkExit_->isChecked() ? -1 : 0;
  record_.animationMode = cboAnimation_->currentIndex();
  record_.shortcutKey = cboShortcut_->currentText().toStdString();
  record_.maximizeLaunched = chkMaximize_->isChecked() ? -1 : 0;
  record_.restoreOnClose = chkRestore_->isChecked() ? -1 : 0;
  record_.kind = kind_;
  record_.caption = kind_ == kText ? captionRtf_ : *caption;
  record_.width = sldTextWidth_->value();
  record_.height = sldTextHeight_->value();
  record_.requiresViewer = chkViewer_->isChecked() ? 1 : 0;
  record_.viewerName = *viewerName;
  record_.viewerVersion = *viewerVersion;
  record_.viewerOrAbove = chkOrAbove_->isChecked() ? 1 : 0;
  // 9. Position and size from the Position tab.
  record_.left = left.value_or(source_.left);
  record_.top = top.value_or(source_.top);
  record_.width = width.value_or(record_.width);
  record_.height = height.value_or(record_.height);
  cancelled_ = false;
  accept();
}

void TfrmPropertiesCls::cmdCancel_Click() { reject(); }

void TfrmPropertiesCls::done(int result) {
  if (result != QDialog::Accepted) cancelled_ = true;
  QDialog::done(result);
}

}  // namespace corvale::editor
