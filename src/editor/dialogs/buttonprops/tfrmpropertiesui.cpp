// Button Properties: building the window, its tool bars and tabs.
#include "editor/dialogs/buttonprops/propertiesshared.h"
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

namespace corvale::editor {

using namespace buttonprops;

namespace {

// The dashed rectangle around the rich caption, one pixel outside the editor on every side:
// drawn in the window's text colour so that it shows on the panel whatever the backdrop.
class DashedOutline final : public QWidget {
 public:
  explicit DashedOutline(QWidget* parent) : QWidget(parent) {
    // The object name lets style sheets or lookups find the outline; mouse transparency sends
    // clicks through to the widget underneath.
    setObjectName("CaptionOutline");
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // One pixel of the window wide, two of the screen at ratio 2.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
    // The half-pixel offset puts the one-pixel pen on pixel centres and width() - 1 keeps the far
    // edges inside: a widget 100 wide is drawn from 0.5 to 99.5.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
  }
};

}  // namespace

// ---- building the window ----

QToolButton* TfrmPropertiesCls::HelpTopicsButton() {
  // Each call makes a new button, so both toolbars get their own copy; the menu is parented to the
  // button and goes with it.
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
    // The topic is copied into a std::string so that each lambda holds its own text.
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
  // The helper makes an icon action bound to a member slot and uses the hint as text, tooltip and
  // object name, so actions can be found by caption.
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
  // The width fits the word "Active" plus 16 pixels of padding.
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
  // The width fits three digits, such as frame "100", plus 16 pixels of padding.
  txtFrame_->setFixedWidth(fontMetrics().horizontalAdvance("100") + 16);
  bar->addWidget(txtFrame_);
  add(QStyle::SP_MediaSeekForward, "Next Frame", &TfrmPropertiesCls::NextFrameClick);
  add(QStyle::SP_MediaSkipForward, "Last Frame", &TfrmPropertiesCls::LastFrameClick);
  bar->addSeparator();
  add(QStyle::SP_DialogOpenButton, "Set Current Image", &TfrmPropertiesCls::SetCurrentImage);
  add(QStyle::SP_FileDialogNewFolder, "Set New Image", &TfrmPropertiesCls::SetNewImage);
  // AutoFill is added as a text action outside the helper, so its object name is "AutoFill" and
  // its tooltip differs from its text.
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
  // Their items come from the main window's lists when the dialog first opens.
  cboFont_ = new QComboBox();
  cboFont_->setObjectName("FontList");
  cboFont_->setToolTip(U("Font"));
  // These limits keep a long font list from widening the toolbar past 180 pixels.
  cboFont_->setMaxVisibleItems(24);
  cboFont_->setMinimumContentsLength(14);
  cboFont_->setMaximumWidth(180);
  cboSize_ = new QComboBox();
  cboSize_->setObjectName("SizeList");
  cboSize_->setToolTip(U("Font Size"));
  // The size list is editable, so typed sizes reach the text-changed handler below as well as
  // chosen ones.
  cboSize_->setEditable(true);
  cboSize_->setMaxVisibleItems(16);
  bar->addWidget(cboFont_);
  bar->addWidget(cboSize_);
  cmdTextColour_ = new QToolButton();
  cmdTextColour_->setToolTip(U("Text Color"));
  cmdTextColour_->setObjectName("TextColor");
  bar->addWidget(cmdTextColour_);
  // Gives the colour button a black swatch from the start.
  SetTextColourSwatch(Qt::black);
  connect(cmdTextColour_, &QToolButton::clicked, this, [this] {
    // Without a colour source the button does nothing.
    if (setup_.colours == nullptr) return;
    OpenColourDropDown(
        *setup_.colours,
        {cmdTextColour_, kButtonTextColour, textColour_, {}, [this](int target, QColor colour) {
           ReceiveColour(target, colour);
         }});
  });
  // Each toggle takes its font from the first letter of its text, so "B" shows bold, "I" italic
  // and "U" underlined, previewing its own style.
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
  // A QActionGroup is exclusive by default, so checking one alignment unchecks the other two.
  auto* alignGroup = new QActionGroup(bar);
  const std::array<std::pair<const char*, Qt::Alignment>, 3> aligns = {
      {{"Align Left", Qt::AlignLeft},
       {"Center", Qt::AlignHCenter},
       {"Align Right", Qt::AlignRight}}};
  for (std::size_t i = 0; i < aligns.size(); ++i) {
    const Qt::Alignment alignment = aligns[i].second;
    // The button text is a short word while the tooltip is the longer caption: index 0 shows
    // "Left" with the tip "Align Left", index 2 shows "Right" with "Align Right".
    QAction* action = bar->addAction(U(i == 0 ? "Left" : i == 1 ? "Center" : "Right"));
    action->setToolTip(U(aligns[i].first));
    action->setCheckable(true);
    alignGroup->addAction(action);
    // The alignment is captured by value for each button, and focus goes back to the editor so
    // typing can continue.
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

  // activated fires only on a user choice, not when the index is set in code.
  connect(cboFont_, &QComboBox::activated, this, &TfrmPropertiesCls::OnFontChosen);
  connect(cboSize_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    // Input is ignored while syncing_ is set, when the text is not a number, or when the size is
    // zero or below: "12.5" applies 12.5 points, "abc" or "0" does nothing.
    bool ok = false;
    const double size = text.toDouble(&ok);
    if (syncing_ || !ok || size <= 0) return;
    ApplyCharFormat([&](QTextCharFormat& format) { format.setFontPointSize(size); });
  });
  connect(actBold_, &QAction::triggered, this, [this](bool on) {
    // The bool from triggered is the new checked state, so unchecking Bold sets Normal weight.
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
  // Each button's id is k, and the three panels are added below in the same order, so id k lines
  // up with page k of appearancePanels_.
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
  // idClicked fires only for user clicks, not for buttons checked in code.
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
    // Each box is named picState followed by its state number, so picState0 is state 0.
    box->setObjectName(QStringLiteral("picState%1").arg(s));
    box->setFixedSize(kStateBoxWidth, kStateBoxHeight);
    box->setAlignment(Qt::AlignCenter);
    // The filter sends this box's clicks to eventFilter, which maps them to state s.
    box->installEventFilter(this);
    inner->addWidget(box);
    cell->addWidget(frame);
    picState_[static_cast<std::size_t>(s)] = box;
    stateFrames_[static_cast<std::size_t>(s)] = frame;
    // Row s / 2 and column s % 2 put states 0 and 1 in the top row; state 3 lands in row 1, column
    // 1.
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
  // One entry for each mode from 0 up to CycleContinuously inclusive, so a combo index equals its
  // mode's value.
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
  // The vertical slider is inverted so its minimum sits at the top and the value grows downward,
  // like the button's height.
  sldHeight_->setInvertedAppearance(true);
  samplePanel_ = new QWidget();
  // The panel is 16 pixels larger than the largest caption in each direction, so the sample placed
  // at (8, 8) keeps an 8-pixel margin on every side at full size.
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
  // The sample button repeats the caption text as it is typed.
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
  // Right-clicking the panel opens the colour drop-down for the caption background, starting from
  // the editor's current base colour.
  connect(captionPanel_, &QWidget::customContextMenuRequested, this, [this] {
    if (setup_.colours == nullptr) return;
    OpenColourDropDown(*setup_.colours,
                       {captionPanel_,
                        kButtonCaptionBackground,
                        rtfShared_->palette().color(QPalette::Base),
                        {},
                        [this](int target, QColor colour) { ReceiveColour(target, colour); }});
  });
  // The outline is created before the editor, so the editor, a later sibling, is stacked above it.
  captionOutline_ = new DashedOutline(captionPanel_);
  rtfShared_ = new QTextEdit(captionPanel_);
  rtfShared_->setObjectName("rtfShared");
  rtfShared_->setAcceptRichText(true);
  rtfShared_->setFrameShape(QFrame::NoFrame);
  rtfShared_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rtfShared_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rtfShared_->setContextMenuPolicy(Qt::CustomContextMenu);
  rtfShared_->move(8, 8);
  // Right-clicking inside the editor uses the accessory background target, not the caption
  // background one, though it starts from the same base colour.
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
  // Both cursor moves and selection changes call OnSelectionFormat, so the format toolbar follows
  // the caret even with nothing selected.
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

  // These ranges reach the Windows panel's sliders too, so BuildWindowsPanel must run first;
  // BuildAppearanceTab calls the panels in that order.
  for (QSlider* slider : {sldWidth_, sldTextWidth_})
    slider->setRange(kCaptionSizeMin, kCaptionWidthMax);
  for (QSlider* slider : {sldHeight_, sldTextHeight_})
    slider->setRange(kCaptionSizeMin, kCaptionHeightMax);
  for (QSlider* slider : {sldWidth_, sldHeight_, sldTextWidth_, sldTextHeight_}) {
    // One handler serves all four sliders: a Windows slider reads both Windows values, any other
    // reads both Text values; moving sldTextHeight_ to 40 calls
    // SetCaptionSize(sldTextWidth_->value(), 40, sldTextHeight_).
    connect(slider, &QSlider::valueChanged, this, [this, slider] {
      const bool windows = slider == sldWidth_ || slider == sldHeight_;
      SetCaptionSize(windows ? sldWidth_->value() : sldTextWidth_->value(),
                     windows ? sldHeight_->value() : sldTextHeight_->value(), slider);
    });
  }
  // Both lists get the same entries in the same order, so an index means the same shortcut in
  // each.
  for (const std::string& entry : ShortcutEntries()) {
    cboShortcut_->addItem(QString::fromStdString(entry));
    cboTextShortcut_->addItem(QString::fromStdString(entry));
  }
  // The two lists mirror each other; setting the other list fires its own handler, which finds the
  // index already equal and stops there.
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
  // The spacing indents the restore option under the minimise option.
  indented->addSpacing(24);
  indented->addWidget(chkRestore_);
  layout->addLayout(indented);
  layout->addWidget(chkExit_);
  layout->addWidget(chkMaximize_);
  layout->addStretch(1);
  connect(info, &QPushButton::clicked, this, &TfrmPropertiesCls::CommandInformation_Click);
  // The second information button opens the argument help topic directly, while the first goes
  // through CommandInformation_Click.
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
  // The holder has no child here; it only reserves a fixed area of kDescriptionWidth by
  // kDescriptionHeight.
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
  // Pointers to the member fields let the loop store each new edit in its field: row 0 is txtLeft_
  // and row 3 is txtHeight_, which the image code also writes.
  std::array<QLineEdit**, 4> edits = {&txtLeft_, &txtTop_, &txtWidth_, &txtHeight_};
  for (std::size_t i = 0; i < edits.size(); ++i) {
    grid->addWidget(new QLabel(U(captions[i])), static_cast<int>(i), 0);
    auto* edit = new QLineEdit();
    edit->setMaximumWidth(100);
    grid->addWidget(edit, static_cast<int>(i), 1);
    *edits[i] = edit;
    // textEdited fires only on typing, not on setText, so size updates from the image operations
    // do not call CheckPositionEdit.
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

}  // namespace corvale::editor
