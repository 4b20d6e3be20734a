// The Formatting tool bar and the Format menu: fonts, sizes, styles and alignment of the text
// being formatted, the menu-wide colours and shadow, the clock labels and the font
// availability indicator.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "core/foundation/utils.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/editing/canvaseditor.h"
#include "editor/editing/fontpopularity.h"
#include "editor/editing/menutexts.h"
#include "editor/workspace/commandtable.h"
#include "editor/workspace/icons.h"
#include "editor/workspace/tmdiform1cls.h"
#include "editor/workspace/workspacestate.h"
#include "pictures/pictures.h"

namespace corvale::editor {

namespace {

// Binds the Formatting tool bar and the Format menu to the canvas editor, and keeps their
// displayed state in step with the text or menu being edited. WireFormatCommands sets up font
// popularity, the combos and the rewired actions. After that, commands flow out through
// ApplyFormatChange or CanvasEditor calls, while ShowTextFormat and ShowFormattingState bring the
// editor's state back into the controls. For the toggle pairs, the tool button holds the state and
// the menu item only triggers it. lastSize_ and textColour_ remember the last size and text colour
// shown, for refusing bad sizes and for repainting the text colour indicator.
constexpr int kSeeThroughTip = 4;
constexpr int kFirstSize = 4;
constexpr int kIndicatorSide = 16;

QColor StoredColour(const core::Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Scales the icon to 16 by 16, whatever its shape, then paints rows 12 to 15 in the colour, fully
// opaque.
QImage ColourIndicatorPicture(const QImage& icon, const QColor& colour) {
  // A bar 16 pixels wide and 4 high along the bottom of the button's picture.
  QImage picture =
      icon.convertToFormat(QImage::Format_ARGB32)
          .scaled(kIndicatorSide, kIndicatorSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int y = 12; y <= 15; ++y) {
    for (int x = 0; x < kIndicatorSide; ++x) picture.setPixel(x, y, colour.rgb() | 0xFF000000u);
  }
  return picture;
}

}  // namespace

// Both combos are looked up by object name on each call rather than kept in a field.
QComboBox* TMDIForm1Cls::FontCombo() const { return findChild<QComboBox*>("cmbTB000"); }
QComboBox* TMDIForm1Cls::SizeCombo() const { return findChild<QComboBox*>("cmbTB001"); }

bool TMDIForm1Cls::CommitsPendingEdit(const QString& name) {
  // The formatting commands work on the text being edited, and Delete deletes in it.
  static const QStringList kKeep = {"Bold1",        "Italic1",      "Underline1",   "LeftAlign1",
                                    "CenterAlign1", "AlignRight1",  "ToolButton27", "ToolButton29",
                                    "ToolButton30", "ToolButton31", "ToolButton33", "ToolButton34",
                                    "ToolButton35", "ToolButton2",  "mnuDelete",    "ToolButton17"};
  // Returns false for the listed names and for any name starting with mnuFont or mnuSize. So
  // "mnuFont003" and "Bold1" give false, while "mnuCut" gives true.
  return !kKeep.contains(name) && !name.startsWith("mnuFont") && !name.startsWith("mnuSize");
}

void TMDIForm1Cls::CommitPendingEdit() {
  // Does nothing before the editor exists or when no text is being edited.
  if (canvasEditor_ != nullptr && canvasEditor_->TextEditing()) {
    canvasEditor_->FinishTextEditing();
  }
}

void TMDIForm1Cls::WireFormatCommands() {
  // The popularity table starts from the built-in list and adds the families ResolveFontFamily
  // resolves; UpdateFontAvailability reads it.
  fontPopularity_ = FontPopularity::Builtin();
  fontPopularity_.AddResolvedFamilies(ResolveFontFamily);
  availabilityTemplate_ = AvailabilityTemplate();

  QComboBox* fonts = FontCombo();
  QComboBox* sizes = SizeCombo();
  connect(fonts, &QComboBox::activated, this, [this](int index) { FontChosen(index); });
  sizes->setEditable(true);
  // NoInsert keeps typed sizes out of the list. Picking from the list and pressing Return both
  // send the value through SizeChosen.
  sizes->setInsertPolicy(QComboBox::NoInsert);
  connect(sizes, &QComboBox::activated, this, [this] { SizeChosen(); });
  connect(sizes->lineEdit(), &QLineEdit::returnPressed, this, [this] { SizeChosen(); });

  auto rewire = [this](const char* name, auto handler) {
    QAction* action = Command(name);
    action->disconnect(this);
    KeepCommitFirst(action);
    connect(action, &QAction::triggered, this, handler);
  };
  // Bold, Italic, Underline: the button is the state; the menu item toggles it first.
  const std::pair<const char*, const char*> styles[] = {
      {"ToolButton29", "Bold1"}, {"ToolButton30", "Italic1"}, {"ToolButton31", "Underline1"}};
  const TextChange::Kind kinds[] = {TextChange::Kind::Bold, TextChange::Kind::Italic,
                                    TextChange::Kind::Underline};
  for (int i = 0; i < 3; ++i) {
    QAction* button = Command(styles[i].first);
    // The link from the button's triggered signal to the menu item's is cut; without this, the
    // button would trigger the item and the item the button again.
    QObject::disconnect(button, &QAction::triggered, Command(styles[i].second),
                        &QAction::triggered);
    // pressed is the button's new checked state, so the change sets the style on or off rather
    // than flipping it.
    rewire(styles[i].first, [this, kind = kinds[i]](bool pressed) {
      TextChange change;
      change.kind = kind;
      change.on = pressed;
      ApplyFormatChange(change);
    });
    rewire(styles[i].second, [button] { button->trigger(); });
  }
  // The three alignment buttons, one pressed at a time; no snapshot.
  auto* alignments = new QActionGroup(this);
  const std::tuple<const char*, const char*, Qt::Alignment> aligns[] = {
      {"ToolButton33", "LeftAlign1", Qt::AlignLeft},
      {"ToolButton34", "CenterAlign1", Qt::AlignHCenter},
      {"ToolButton35", "AlignRight1", Qt::AlignRight}};
  for (const auto& [tool, item, alignment] : aligns) {
    QAction* button = Command(tool);
    alignments->addAction(button);
    QObject::disconnect(button, &QAction::triggered, Command(item), &QAction::triggered);
    rewire(tool, [this, a = alignment] { canvasEditor_->ApplyAlignment(a); });
    rewire(item, [button] { button->trigger(); });
  }
  // Left alignment is shown pressed before any text has been shown.
  Command("ToolButton33")->setChecked(true);

  rewire("ToolButton27", [this] { OpenTextColour(); });
  rewire("ToolButton40", [this] { OpenShadowColour(); });
  rewire("ToolButton54", [this] { OpenShadowDepthDropDown(); });
  rewire("ToolButton39", [this] { OpenClockColour(); });
  rewire("ToolButton42", [this] { OpenSeeThroughColour(); });
  // The message is chosen by the percentage that UpdateFontAvailability stored in the button's
  // data.
  rewire("ToolButton2", [this] {
    Ask(AvailabilityMessage(Command("ToolButton2")->data().toInt()).toStdString(),
        core::MessageKind::Information, core::MessageButtons::Ok);
  });

  // Show/Hide Time and Date: the button is the state; the menu items toggle it first.
  const std::tuple<const char*, const char*, bool> clocks[] = {
      {"ToolButton37", "N8", true}, {"ToolButton38", "ShowDate1", false}};
  for (const auto& [tool, item, time] : clocks) {
    QAction* button = Command(tool);
    QObject::disconnect(button, &QAction::triggered, Command(item), &QAction::triggered);
    // With no menu open, the click's toggle is reversed so the button keeps its old state. t is
    // true for the time label and false for the date label.
    rewire(tool, [this, button, t = time](bool pressed) {
      if (CurrentDocument() == nullptr) {
        button->setChecked(!pressed);
        return;
      }
      canvasEditor_->ShowClockLabel(t, pressed);
    });
    rewire(item, [button] { button->trigger(); });
  }

  for (std::size_t i = 0; i < kFontItems.size(); ++i) {
    // Menu item i selects combo row i, so "mnuFont002" picks the third row, and the items have to
    // follow the combo's order.
    rewire(QString("mnuFont%1").arg(i, 3, 10, QChar('0')).toLatin1().constData(), [this, i] {
      if (CurrentDocument() == nullptr) return;
      FontCombo()->setCurrentIndex(static_cast<int>(i));
      FontChosen(static_cast<int>(i));
    });
  }
  for (std::size_t i = 0; i < kSizeItems.size(); ++i) {
    rewire(QString("mnuSize%1").arg(i, 3, 10, QChar('0')).toLatin1().constData(),
           [this, caption = QString(kSizeItems[i])] {
             if (CurrentDocument() == nullptr) return;
             SizeCombo()->setCurrentText(caption);
             SizeChosen();
           });
  }
  UpdateFontAvailability();
}

void TMDIForm1Cls::ApplyFormatChange(const TextChange& change) {
  // With no menu open, the change is dropped without reaching the editor.
  if (CurrentDocument() == nullptr) return;
  canvasEditor_->ApplyTextChange(change);
}

void TMDIForm1Cls::FontChosen(int index) {
  QComboBox* fonts = FontCombo();
  if (fonts->itemText(index) == FontSeparator()) {
    // The line between the popular fonts and the rest stands for the first font.
    fonts->setCurrentIndex(0);
    env_.pumpMessages();
  }
  // Availability follows the font now in the combo, after a separator pick has been moved to row
  // 0.
  UpdateFontAvailability();
  TextChange change;
  change.kind = TextChange::Kind::Font;
  change.family = fonts->currentText();
  ApplyFormatChange(change);
}

void TMDIForm1Cls::SizeChosen() {
  QComboBox* sizes = SizeCombo();
  const std::optional<int> size = ParseTypedSize(sizes->currentText());
  if (!size) {
    // Not a whole number: refused without a word, the last size stays.
    const QSignalBlocker quiet(sizes);
    sizes->setCurrentText(QString::number(lastSize_));
    return;
  }
  lastSize_ = *size;
  TextChange change;
  change.kind = TextChange::Kind::Size;
  change.size = *size;
  ApplyFormatChange(change);
}

// Copies the editor's current text format into the controls. The combos' signals are blocked
// meanwhile, so showing a format never applies it again. A size of 0 or less leaves the size box
// and lastSize_ as they were. For a clock label, only the font, size and styles are shown;
// alignment and the text colour stay as they were.
void TMDIForm1Cls::ShowTextFormat(const ShownTextFormat& shown) {
  QComboBox* fonts = FontCombo();
  QComboBox* sizes = SizeCombo();
  {
    const QSignalBlocker quietFonts(fonts);
    const QSignalBlocker quietSizes(sizes);
    // Only a listed font is shown; an unlisted one leaves the combo as it is.
    const int index = fonts->findText(shown.family, Qt::MatchExactly);
    if (index >= 0) fonts->setCurrentIndex(index);
    if (shown.size > 0) {
      lastSize_ = shown.size;
      sizes->setCurrentText(QString::number(shown.size));
    }
  }
  Command("ToolButton29")->setChecked(shown.bold);
  Command("ToolButton30")->setChecked(shown.italic);
  Command("ToolButton31")->setChecked(shown.underline);
  if (shown.clockLabel) {
    UpdateFontAvailability();
    return;
  }
  // Centre is tested first, and anything with neither the centre nor the right bit, left or none,
  // shows as left.
  const char* align = shown.alignment & Qt::AlignHCenter ? "ToolButton34"
                      : shown.alignment & Qt::AlignRight ? "ToolButton35"
                                                         : "ToolButton33";
  Command(align)->setChecked(true);
  // An invalid colour in the shown format counts as black.
  textColour_ = shown.colour.isValid() ? shown.colour : QColor(Qt::black);
  ShowColourIndicator(textColour_, "ToolButton27");
}

void TMDIForm1Cls::UpdateFontAvailability() {
  // The button's data, tool tip and icon all come from one percentage for the combo's current
  // font, and the ToolButton2 message reads it back from the data.
  const int percent = fontPopularity_.Percent(FontCombo()->currentText());
  QAction* button = Command("ToolButton2");
  button->setData(percent);
  button->setToolTip(AvailabilityHint(percent));
  button->setIcon(QIcon(QPixmap::fromImage(
      AvailabilityPicture(percent, availabilityTemplate_, LowAvailabilityPicture()))));
}

void TMDIForm1Cls::ShowColourIndicator(const QColor& colour, const char* button) {
  QAction* action = Command(button);
  if (action == nullptr) return;
  // The base picture is ToolIcon's icon for the button's tool tip, drawn at 16 pixels; a name with
  // no action changes nothing.
  const QImage base = ToolIcon(action->toolTip()).pixmap(kIndicatorSide).toImage();
  action->setIcon(QIcon(QPixmap::fromImage(ColourIndicatorPicture(base, colour))));
  action->setProperty("indicatorColour", colour);
}

void TMDIForm1Cls::ShowFormattingState(const core::TZVMenu& menu) {
  ShowColourIndicator(textColour_, "ToolButton27");
  ShowColourIndicator(StoredColour(menu.accessoryBackColour), "ToolButton40");
  ShowColourIndicator(StoredColour(menu.clockColour), "ToolButton39");
  // A transparentColour of 0 or less means none is set and shows the palette's Dark colour. A
  // positive index goes through QBColor and SwapRedBlue to make the shown colour.
  const QColor seeThrough =
      menu.transparentColour > 0
          ? QColor(QRgb(core::SwapRedBlue(core::QBColor(menu.transparentColour))))
          : palette().color(QPalette::Dark);
  ShowColourIndicator(seeThrough, "ToolButton42");
}

QWidget* TMDIForm1Cls::FormattingButton(const char* name) const {
  // The widget the tool bar made for the action anchors the drop-downs; Qt gives null when the
  // action is not on ToolBar2.
  return ToolBar2->widgetForAction(Command(name));
}

// Opens the shared colour drop-down against a button. A picked colour goes to the editor with the
// snapshot flag, and the indicators are repainted. A pick for either text target also updates
// textColour_. When the menu has a background, its frame image is passed as the request's
// pickPicture.
void TMDIForm1Cls::OpenColour(const char* button, int target, QColor current, bool snapshot) {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  ColourRequest request;
  request.anchor = FormattingButton(button);
  request.target = target;
  request.current = current;
  if (const core::Bitmap* background = slot->menu.Background()) {
    request.pickPicture = pictures::FrameImage(*background);
  }
  request.deliver = [this, snapshot](int code, QColor colour) {
    canvasEditor_->ApplyPickedColour(code, colour, snapshot);
    if (code == kTextColourTarget || code == kTextColourTargetToo) textColour_ = colour;
    if (const DocumentSlot* now = CurrentDocument()) ShowFormattingState(now->menu);
  };
  OpenColourDropDown(state_->colours, request);
}

void TMDIForm1Cls::OpenTextColour() {
  OpenColour("ToolButton27", kTextColourTarget, textColour_, false);
}

void TMDIForm1Cls::OpenShadowColour() {
  const DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  // The shadow colour asks ApplyPickedColour for a snapshot, and nothing opens a gesture for it
  // here.
  OpenColour("ToolButton40", kShadowColourTarget, StoredColour(slot->menu.accessoryBackColour),
             true);
}

void TMDIForm1Cls::OpenClockColour() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  // The clock colour instead opens a gesture without images before the drop-down and passes false
  // for the snapshot.
  state_->edit.BeginGesture(*slot, Snapshot::WithoutImages);
  OpenColour("ToolButton39", kClockColourTarget, StoredColour(slot->menu.clockColour), false);
}

void TMDIForm1Cls::OpenSeeThroughColour() {
  DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  env_.dialogs->ShowTip(this, kSeeThroughTip, state_->settings.tipDismissed);
  state_->edit.BeginGesture(*slot, Snapshot::WithoutImages);
  // The shared colours record is prepared for the see-through drop-down, with an index of -1 when
  // the menu has no see-through colour and its current index otherwise.
  state_->colours.transparentMode = 1;
  state_->colours.transparentIndex =
      slot->menu.transparentColour > 0 ? slot->menu.transparentColour : -1;
  state_->colours.colorTarget = kSeeThroughTarget;
  OpenSeeThroughDropDown(
      state_->colours, FormattingButton("ToolButton42"), 1, [this](int index, QColor colour) {
        // The picked index travels with the colour, so the editor gets both.
        canvasEditor_->ApplyPickedColour(kSeeThroughTarget, colour, false, index);
        if (const DocumentSlot* now = CurrentDocument()) {
          ShowFormattingState(now->menu);
        }
      });
}

void TMDIForm1Cls::OpenShadowDepthDropDown() {
  const DocumentSlot* slot = CurrentDocument();
  if (slot == nullptr) return;
  // The depth drop-down starts from the menu's accessoryShadow, and each depth chosen goes
  // straight to SetShadowDepth.
  OpenShadowDropDown(FormattingButton("ToolButton54"), slot->menu.accessoryShadow,
                     [this](int depth) { canvasEditor_->SetShadowDepth(depth); });
}

}  // namespace corvale::editor
