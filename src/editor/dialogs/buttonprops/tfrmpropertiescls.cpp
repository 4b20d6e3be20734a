/*
 * Runs the button properties dialog in two phases. Build creates every control once; Begin
 * prepares the dialog for one button by resetting the controls and starting a short timer, whose
 * Form_Load copies the source record into record_ and fills the tabs. One rich edit, rtfShared_,
 * moves between the caption panel and the Description tab through SetEditorMode, and its text is
 * stored in captionRtf_ or accessoryRtf_ according to the mode. cmdOK_Click checks the inputs in
 * order, stops at the first problem, then writes the controls back into record_. done stops both
 * timers and marks every close that is not an accept as cancelled.
 */
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

#include <QFontDatabase>
#include <QTextDocument>
#include <memory>

#include "editor/dialogs/buttonprops/propertiesshared.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

namespace corvale::editor {

using namespace buttonprops;

// Only builds the window. Begin must run before the dialog is shown; otherwise Form_Load finds no
// source and loads nothing.
TfrmPropertiesCls::TfrmPropertiesCls(QWidget* parent) : QDialog(parent) { Build(); }

TfrmPropertiesCls::TfrmPropertiesCls(const core::TZVButton& object, ButtonDialogSetup setup,
                                     QWidget* parent)
    : QDialog(parent) {
  Build();
  Begin(object, std::move(setup));
}

void TfrmPropertiesCls::Build() {
  setObjectName("TfrmPropertiesCls");
  setWindowTitle(U("Button Properties"));
  auto* layout = new QVBoxLayout(this);

  // The four tool bar pages are added in the order kImageBar, kFormatBar, kWindowsBand,
  // kAppearanceBand.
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

  // Every tooltip set during Build is remembered, so that Begin can hide or restore the tooltips
  // on each opening according to setup.showToolTips.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (!child->toolTip().isEmpty()) builtToolTips_.emplace_back(child, child->toolTip());
  }
  // The rich edit's palette as built; ResetControls restores it after SetEditorMode has changed
  // its Base colour.
  builtEditorPalette_ = rtfShared_->palette();
  // Loading runs once the dialog is on screen, with "Reading Properties..." showing.
  loadTimer_ = new QTimer(this);
  loadTimer_->setSingleShot(true);
  loadTimer_->setInterval(10);
  connect(loadTimer_, &QTimer::timeout, this, &TfrmPropertiesCls::Form_Load);
  tipTimer_ = new QTimer(this);
  // Polls every 100 ms until the dialog is visible and loaded, then shows the opening tip once and
  // stops; done also stops it if the dialog closes first.
  tipTimer_->setInterval(100);
  connect(tipTimer_, &QTimer::timeout, this, [this] {
    if (!isVisible() || !loaded_) return;
    tipTimer_->stop();
    ShowTipOnce(kTipOpening);
  });
}

// A session reuses one dialog, so Begin resets what the previous opening left behind before
// starting the timers: the defaults, the cancellation flag, the saved check states and the
// manual-backdrop flag. The cancellation flag stays true until OK succeeds.
void TfrmPropertiesCls::Begin(const core::TZVButton& object, ButtonDialogSetup setup) {
  source_ = &object;
  setup_ = std::move(setup);
  // Must follow the assignment of setup_, whose fillFontLists hook it may use; later openings skip
  // the filling.
  FillFontLists();
  defaults_.reset();
  loaded_ = false;
  cancelled_ = true;
  lastImageName_.clear();
  savedMinimize_ = false;
  savedRestore_ = false;
  manualPreviewBackground_ = false;
  ResetControls();
  for (const auto& [widget, tip] : builtToolTips_) {
    widget->setToolTip(setup_.showToolTips ? tip : QString());
  }
  // Active here only until Form_Load switches to Up.
  currentState_ = static_cast<int>(ImageState::Active);
  lblReading_->show();
  // Sized and placed as a new window is: its first size, centred again on showing.
  if (firstSize_.isValid()) resize(firstSize_);
  // Clearing WA_Moved lets Qt place the dialog again, as it does for a window that was never
  // moved.
  setAttribute(Qt::WA_Moved, false);
  loadTimer_->start();
  tipTimer_->start();
}

void TfrmPropertiesCls::ResetControls() {
  // No handler runs: each control simply shows what it showed when it was built.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (QObject* control : std::initializer_list<QObject*>{
           tabs_, chkMinimize_, chkRestore_, chkExit_, chkMaximize_, chkViewer_, chkOrAbove_,
           cboAnimation_, cboShortcut_, cboTextShortcut_, cboFont_, cboSize_, txtCaption_,
           sldWidth_, sldHeight_, sldTextWidth_, sldTextHeight_, rtfShared_}) {
    // The blockers live until the function returns, so none of the resets below emit signals.
    blockers.push_back(std::make_unique<QSignalBlocker>(control));
  }
  // syncing_ also stops the handlers that test it.
  syncing_ = true;
  tabs_->setCurrentIndex(kTabAppearance);
  toolbars_->setCurrentIndex(kImageBar);
  appearancePanels_->setCurrentIndex(kGraphical);
  for (QCheckBox* check :
       {chkMinimize_, chkRestore_, chkExit_, chkMaximize_, chkViewer_, chkOrAbove_}) {
    check->setChecked(false);
    check->setEnabled(true);
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{txtViewerName_, txtViewerVersion_, cmdRetrieve_}) {
    control->setEnabled(true);
  }
  for (QLineEdit* edit :
       {txtCommand_, txtArguments_, txtCaption_, txtViewerName_, txtViewerVersion_, txtLeft_,
        txtTop_, txtWidth_, txtHeight_, txtTabIndex_, txtStateName_, txtFrame_}) {
    edit->clear();
  }
  cmdSample_->setText({});
  for (QComboBox* list : {cboAnimation_, cboShortcut_, cboTextShortcut_, cboFont_, cboSize_}) {
    list->setCurrentIndex(0);
  }
  for (QAction* action : {actBold_, actItalic_, actUnderline_}) action->setChecked(false);
  for (QAction* action : actAlign_) {
    action->setChecked(false);
    action->setEnabled(true);
  }
  cmdTextColour_->setEnabled(true);
  SetTextColourSwatch(Qt::black);
  rtfShared_->clear();
  rtfShared_->setPalette(builtEditorPalette_);
  // Forgets the editor mode, so the next SetEditorMode call reloads its text whichever mode it
  // asks for.
  editorModeSet_ = false;
  accessoryMode_ = false;
  syncing_ = false;
  // Focus goes where a new window puts it.
  if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TfrmPropertiesCls::FillFontLists() {
  // Runs once per dialog. Without a hook, it lists every installed font family and the sizes 4 to
  // 72.
  if (fontListsFilled_) return;
  fontListsFilled_ = true;
  const QSignalBlocker blockFonts(cboFont_);
  const QSignalBlocker blockSizes(cboSize_);
  cboFont_->clear();
  cboSize_->clear();
  if (setup_.fillFontLists) {
    setup_.fillFontLists(*cboFont_, *cboSize_);
  } else {
    cboFont_->addItems(QFontDatabase::families());
    for (int size = 4; size <= 72; ++size) cboSize_->addItem(QString::number(size));
  }
}

TfrmPropertiesCls::~TfrmPropertiesCls() = default;

// ---- loading ----

void TfrmPropertiesCls::Form_Load() {
  // Loading runs once, from the timer or from whoever cannot wait for it.
  loadTimer_->stop();
  // Nothing to do when loading already ran, or when Begin never gave a source.
  if (loaded_ || source_ == nullptr) return;
  currentFrame_.fill(0);
  currentState_ = static_cast<int>(ImageState::Up);
  record_.frames.Clear();
  // Edits go to this copy; source_ is read again later only for position fallbacks.
  record_ = *source_;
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
  // The button counts as the default only when it has a positive object index equal to the menu's
  // defaultButton; index 0 never counts.
  chkDefault_->setChecked(menu != nullptr && setup_.objectIndex > 0 &&
                          menu->defaultButton == setup_.objectIndex);
  txtTabIndex_->setText(QString::number(setup_.objectIndex));

  // An animation mode outside the list falls back to entry 0; for example, -1 gives index 0.
  cboAnimation_->setCurrentIndex(record_.animationMode >= 0 &&
                                         record_.animationMode < cboAnimation_->count()
                                     ? record_.animationMode
                                     : 0);
  const int shortcut = cboShortcut_->findText(Q(record_.shortcutKey));
  // A shortcut that is not in the list selects entry 0.
  cboShortcut_->setCurrentIndex(shortcut < 0 ? 0 : shortcut);

  if (record_.caption.empty()) {
    // An empty caption becomes "Button N", with N the menu's object count; for example, "Button 5"
    // when the menu holds five objects, or "Button 0" when there is no menu.
    record_.caption = "Button " + std::to_string(menu != nullptr ? menu->objectCount : 0);
  }
  QTextDocument hidden;
  // A text button's caption is RTF and is shown as plain text in the caption edit. Other kinds
  // hold plain text, which is also converted to RTF so the rich editor can show it.
  if (record_.Is(core::ObjectKind::TextButton)) {
    captionRtf_ = record_.caption;
    richtext::ReadRtf(captionRtf_, hidden);
    txtCaption_->setText(hidden.toPlainText());
  } else {
    txtCaption_->setText(Q(record_.caption));
    hidden.setPlainText(Q(record_.caption));
    captionRtf_ = richtext::WriteRtf(hidden);
  }
  accessoryRtf_ = record_.accessoryText;
  // Loading the accessory text first and the caption second leaves the editor in caption mode with
  // both texts applied. The first call always runs because ResetControls cleared editorModeSet_.
  SetEditorMode(true);
  SetEditorMode(false);
  cmdSample_->setText(txtCaption_->text());
  // The sliders get the record's size clamped to their range. Because from is null, txtWidth_ and
  // txtHeight_ keep the unclamped values set above.
  const int width = std::clamp(record_.width, kCaptionSizeMin, kCaptionWidthMax);
  const int height = std::clamp(record_.height, kCaptionSizeMin, kCaptionHeightMax);
  SetCaptionSize(width, height, nullptr);

  // requiresViewer counts only when it is exactly 1.
  chkViewer_->setChecked(record_.requiresViewer == 1);
  // Called directly while loaded_ is still false, so the viewer controls are enabled, or filled
  // with the not-applicable text, without Retrieve_Click looking anything up.
  OnViewerToggled(chkViewer_->isChecked());
  if (chkViewer_->isChecked()) {
    txtViewerName_->setText(Q(record_.viewerName));
    txtViewerVersion_->setText(Q(record_.viewerVersion));
    chkOrAbove_->setChecked(record_.viewerOrAbove == 1);
  }

  // Kinds outside 0 to 2 load as graphical.
  const int kind = record_.kind >= kGraphical && record_.kind <= kText ? record_.kind : kGraphical;
  SetKind(kind);
  // The caption's format on the tool bar, and nothing for Undo to take back.
  OnSelectionFormat();
  rtfShared_->document()->clearUndoRedoStacks();
  loaded_ = true;
  lblReading_->hide();
  // A tool bar that went away with the kind may have taken the focus with it: the first
  // control that takes it gets it, whenever the window was activated.
  const QWidget* focused = focusWidget();
  if (focused == nullptr || !focused->isVisibleTo(this) || !focused->isEnabled() ||
      (focused->focusPolicy() & Qt::TabFocus) == 0) {
    // Walks the focus chain once, from the dialog back round to itself, and takes the first
    // visible, enabled, tab-focusable widget that has no focus proxy.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(this) && w->isEnabled() &&
          w->focusProxy() == nullptr) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
}

// ---- kinds, tabs, toolbars ----

QWidget* TfrmPropertiesCls::CurrentAppearancePanel() const {
  return appearancePanels_->currentWidget();
}

// Switches the appearance page and the kind button. A text button puts the editor back into
// caption mode. A Windows button copies the caption onto the sample and disables the colour and
// alignment controls.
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

// The tool bar follows the tab. On Appearance it depends on the kind, on Description it is the
// format bar, and any other tab shows the band that points back to Appearance.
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
  // Appearance returns the shared editor to caption mode and reapplies the kind. Description moves
  // the editor into accessory mode and enables colour and alignment again, which a Windows kind
  // may have disabled.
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
  // The execution tip is offered only after loading has finished.
  if (index == kTabExecution && loaded_) ShowTipOnce(kTipExecution);
}

void TfrmPropertiesCls::SetEditorMode(bool accessory) {
  // Nothing happens when the editor is already in the requested mode, so its text is not reloaded
  // and the cursor stays where it is.
  if (editorModeSet_ && accessory == accessoryMode_) return;
  editorModeSet_ = true;
  accessoryMode_ = accessory;
  // loadingRich_ keeps OnRichTextChanged from writing back the text while it is being loaded.
  loadingRich_ = true;
  if (accessory) {
    rtfShared_->setParent(descriptionHolder_);
    rtfShared_->setGeometry(0, 0, kDescriptionWidth, kDescriptionHeight);
    rtfShared_->setFrameShape(QFrame::StyledPanel);
    richtext::SetRichText(*rtfShared_, accessoryRtf_);
  } else {
    rtfShared_->setParent(captionPanel_);
    // In caption mode the editor takes the caption panel's slider size at the 8-pixel inset, the
    // same inset SetCaptionSize uses for cmdSample_.
    rtfShared_->setGeometry(8, 8, sldTextWidth_->value(), sldTextHeight_->value());
    rtfShared_->setFrameShape(QFrame::NoFrame);
    richtext::SetRichText(*rtfShared_, captionRtf_);
  }
  rtfShared_->moveCursor(QTextCursor::Start);
  rtfShared_->show();
  loadingRich_ = false;
  // A backdrop the text can be read on, unless the author chose the caption's by hand.
  if (accessory || !manualPreviewBackground_) {
    // The backdrop is chosen from the colour at the cursor, which sits at the start after
    // moveCursor.
    const QColor text = rtfShared_->currentCharFormat().foreground().color();
    QPalette palette = rtfShared_->palette();
    palette.setColor(QPalette::Base, NeedsDarkBackground(text.red(), text.green(), text.blue())
                                         ? Qt::black
                                         : Qt::white);
    rtfShared_->setPalette(palette);
  }
}

void TfrmPropertiesCls::OnRichTextChanged() {
  // Every edit is stored at once as RTF in the current mode's string, so switching modes never
  // loses it.
  if (loadingRich_) return;
  (accessoryMode_ ? accessoryRtf_ : captionRtf_) = richtext::GetRichText(*rtfShared_);
}

// Without a selection the change applies to the whole document and the cursor then returns to the
// start; with a selection, only the selection changes. The RTF is saved explicitly afterwards.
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
  // syncing_ keeps the lists' and actions' handlers from applying these values back to the text.
  syncing_ = true;
  // The entry with exactly that name; the list stays as it is for a font it does not hold.
  const QStringList families = format.fontFamilies().toStringList();
  const int listed =
      families.isEmpty() ? -1 : cboFont_->findText(families.front(), Qt::MatchExactly);
  if (listed >= 0 && !cboFont_->itemData(listed, kFontSeparatorRole).toBool()) {
    cboFont_->setCurrentIndex(listed);
  }
  // A point size of 0 means the format sets none, and the size list is then left as it is.
  if (format.fontPointSize() > 0) cboSize_->setCurrentText(QString::number(format.fontPointSize()));
  // Bold or any heavier weight counts as bold.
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

void TfrmPropertiesCls::OnFontChosen(int index) {
  // Ignored while syncing, and for index -1, which means no entry.
  if (syncing_ || index < 0) return;
  // The line between the popular fonts and the rest stands for the first entry.
  if (cboFont_->itemData(index, kFontSeparatorRole).toBool()) {
    cboFont_->setCurrentIndex(0);
    QCoreApplication::processEvents();
  }
  const QString family = cboFont_->currentText();
  if (family.isEmpty()) return;
  ApplyCharFormat([&](QTextCharFormat& format) { format.setFontFamilies({family}); });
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

// Besides colouring the text, updates the swatch and, unless the author chose a backdrop by hand,
// sets the editor's Base to black or white according to NeedsDarkBackground.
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

// The text colour target colours the text. The caption background also marks the backdrop as
// chosen by hand, so later text colours no longer change it. The accessory background only
// repaints. Any other target changes nothing.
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
  // Keeps both slider pairs equal, skipping the slider that sent the value; syncing_ stops the
  // setValue calls from coming back in here. For example, dragging sldWidth_ to 120 sets
  // sldTextWidth_ to 120 and txtWidth_ to "120".
  if (syncing_) return;
  syncing_ = true;
  for (QSlider* slider : {sldWidth_, sldTextWidth_}) {
    if (slider != from) slider->setValue(width);
  }
  for (QSlider* slider : {sldHeight_, sldTextHeight_}) {
    if (slider != from) slider->setValue(height);
  }
  syncing_ = false;
  // The Position edits change only when a slider sent the size, not when loading sets it.
  if (from != nullptr) {
    txtWidth_->setText(QString::number(width));
    txtHeight_->setText(QString::number(height));
  }
  cmdSample_->setGeometry(8, 8, width, height);
  if (!accessoryMode_) rtfShared_->setGeometry(8, 8, width, height);
  // The outline sits one pixel outside the sample on each side; for example, a 100 x 30 caption
  // gives a 102 x 32 frame at 7,7.
  captionOutline_->setGeometry(7, 7, width + 2, height + 2);
  const QString text = QStringLiteral("%1 x %2").arg(width).arg(height);
  lblSize_->setText(text);
  lblTextSize_->setText(text);
}

// ---- Execution, Viewer, Position ----

void TfrmPropertiesCls::OnExitToggled(bool checked) {
  // Checking Exit remembers Minimize and Restore, then clears and disables them; unchecking
  // restores their remembered states. Restore's signals are blocked so its handler does not run
  // while the code sets it.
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
  // Checking Restore also checks Minimize; unchecking it leaves Minimize alone.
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
  // Once loading has finished, turning the viewer on looks up the viewer for the command's file at
  // once.
  if (loaded_) Retrieve_Click();
}

void TfrmPropertiesCls::Retrieve_Click() {
  // With no file name, no hook or no program found, "no viewer found" is shown. A found program
  // with an empty version shows "0", and one with an empty name shows the not-applicable text.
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

// Any edit other than left, top or width is treated as the height edit.
int TfrmPropertiesCls::PositionFallback(QLineEdit* edit) const {
  if (source_ == nullptr) return 0;
  if (edit == txtLeft_) return source_->left;
  if (edit == txtTop_) return source_->top;
  if (edit == txtWidth_) return source_->width;
  return source_->height;
}

void TfrmPropertiesCls::CheckPositionEdit(QLineEdit* edit) {
  // An invalid entry beeps and puts back the source record's value, not the last valid value
  // typed.
  if (PositionValue(edit->text().toStdString())) return;
  QApplication::beep();
  edit->setText(QString::number(PositionFallback(edit)));
}

bool TfrmPropertiesCls::MakeDefaultButton() const { return chkDefault_->isChecked(); }

// ---- help, tips, messages ----

core::MessageAnswer TfrmPropertiesCls::Ask(const std::string& text, MessageKind kind,
                                           MessageButtons buttons) {
  // Without a prompter, an Ok-only box answers Ok and every other box answers Cancel, so the
  // questions below end the action as if the author had cancelled.
  if (setup_.prompter == nullptr)
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  // Dialog texts are Windows-1252 and are converted before they reach the prompter.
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
  // The modal wizard writes into this dialog's controls directly and is destroyed on return.
  TfrmBtnWizCls wizard(*this, setup_.menuFolder, setup_.chooseTarget, setup_.prompter, this);
  wizard.exec();
}

void TfrmPropertiesCls::SetAsDefault_Click() {
  NewButtonDefaults defaults;
  defaults.kind = kText;
  // Takes the editor's current text, whichever mode it is in, as a text button's default, with the
  // caption panel's slider size.
  defaults.caption = richtext::GetRichText(*rtfShared_);
  defaults.width = sldTextWidth_->value();
  defaults.height = sldTextHeight_->value();
  defaults_ = defaults;
}

// ---- OK and Cancel ----

void TfrmPropertiesCls::cmdOK_Click() {
  // OK does nothing until Form_Load has run.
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
  // Only the first field that cannot be stored is reported.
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
    // Cancel keeps the dialog open; Yes and No both go on with the shortcut cleared.
    if (Ask(kShortcutInUse, MessageKind::Warning, MessageButtons::YesNoCancel) ==
        MessageAnswer::Cancel) {
      return;
    }
    cboShortcut_->setCurrentIndex(0);
  }
  // 4. Frames that will never play.
  if (cboAnimation_->currentIndex() == 0 && kind_ == kGraphical &&
      HasAnimationFrames(record_.frames)) {
    // Only No goes on; Yes or Cancel return to the dialog.
    if (Ask(kFramesWithoutAnimation, MessageKind::Confirmation, MessageButtons::YesNoCancel) !=
        MessageAnswer::No) {
      return;
    }
  }
  // Invalid position entries are not refused here; they fall back below.
  const std::optional<int> left = PositionValue(txtLeft_->text().toStdString());
  const std::optional<int> top = PositionValue(txtTop_->text().toStdString());
  const std::optional<int> width = PositionValue(txtWidth_->text().toStdString());
  const std::optional<int> height = PositionValue(txtHeight_->text().toStdString());
  // 5. The defaults for new buttons follow a graphical or Windows button.
  if (kind_ != kText) {
    // A non-text OK keeps the author's defaults, or the setup's, but sets their kind to graphical.
    NewButtonDefaults defaults = defaults_.value_or(setup_.newButtonDefaults);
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
  // Text buttons store the RTF caption, other kinds the plain caption text.
  record_.caption = kind_ == kText ? captionRtf_ : *caption;
  // The slider size is stored first and replaced below by the Position tab's entries when they
  // parse.
  record_.width = sldTextWidth_->value();
  record_.height = sldTextHeight_->value();
  record_.requiresViewer = chkViewer_->isChecked() ? 1 : 0;
  record_.viewerName = *viewerName;
  record_.viewerVersion = *viewerVersion;
  record_.viewerOrAbove = chkOrAbove_->isChecked() ? 1 : 0;
  // 9. Position and size from the Position tab.
  record_.left = left.value_or(source_->left);
  record_.top = top.value_or(source_->top);
  record_.width = width.value_or(record_.width);
  record_.height = height.value_or(record_.height);
  // 10. The status bar shows the version again.
  if (setup_.resetStatusBar) setup_.resetStatusBar();
  cancelled_ = false;
  accept();
}

void TfrmPropertiesCls::cmdCancel_Click() { reject(); }

void TfrmPropertiesCls::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Remembers the size at the first showing; Begin restores it on later openings.
  if (!firstSize_.isValid()) firstSize_ = size();
}

void TfrmPropertiesCls::done(int result) {
  // Any close other than Accepted, including Escape or the window's close box, counts as
  // cancelled. Stopping the timers keeps a load or a tip from firing after the dialog has closed.
  if (result != QDialog::Accepted) cancelled_ = true;
  loadTimer_->stop();
  tipTimer_->stop();
  QDialog::done(result);
}

}  // namespace corvale::editor
