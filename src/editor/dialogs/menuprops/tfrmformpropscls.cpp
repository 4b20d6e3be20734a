/*
 * Builds and runs the Menu Properties dialog, which edits a menu's caption, screen position,
 * sounds, animation rate, background picture, see-through colour and default rich text. The
 * constructor builds the left and right columns first and then copies the menu's values into their
 * controls. Run starts the single-shot Timer1 and enters the modal loop, so the timer's handler
 * runs once the dialog is up and may open the background wizard. Every change to the picture goes
 * through TakeBackground, which redraws the preview. cmdOK_Click checks the inputs and packs them
 * into result_, and MenuPropertiesOf and ApplyMenuProperties copy fields between a menu and a
 * MenuProperties.
 */
#include "editor/dialogs/menuprops/tfrmformpropscls.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/formats/menufile.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/utils.h"
#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/filedialogs.h"
#include "editor/dialogs/helptopics.h"
#include "editor/dialogs/menuprops/menupictures.h"
#include "richtext/richedit.h"

namespace corvale::editor {
namespace {

// Caption of every message box that Ask shows.
constexpr const char* kCaption = "Autorun Corvale Menu Editor";
// The caption box starts with this text, and a new menu whose title is empty is given it.
constexpr const char* kNewMenuCaption = "My Menu";
// The animation rate put back when the rate box holds no integer.
constexpr int kDefaultAnimationRate = 100;
// Mode passed to OpenSeeThroughDropDown.
constexpr int kSeeThroughMode = 2;  // the chooser's menu-properties mode

// Used when the options give no picture chooser. It starts in folder, lists the picture extensions
// in both letter cases, and returns an empty string on cancel.
QString DefaultPictureChooser(QWidget* parent, const QString& folder) {
  return QFileDialog::getOpenFileName(
      parent, QStringLiteral("Open Photo..."), folder,
      QStringLiteral("Photo (*.bmp *.jpg *.jpeg *.png *.gif *.BMP *.JPG *.JPEG *.PNG *.GIF)"),
      nullptr, EditorFileDialogOptions());
}

// Used when the options give no save-name chooser; it offers only .bmp files and returns an empty
// string on cancel.
QString DefaultSaveChooser(QWidget* parent, const QString& folder) {
  return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Image As..."), folder,
                                      QStringLiteral("Bitmaps (*.bmp)"), nullptr,
                                      EditorFileDialogOptions());
}

// Brightness of a colour from 0 (black) to 1 (white), with green weighted most. For example, pure
// red (255,0,0) gives about 0.21.
double Luminance(QColor colour) {
  return (0.212671 * colour.red() + 0.71516 * colour.green() + 0.072169 * colour.blue()) / 255.0;
}

// The preview of what the see-through colour cuts away: those pixels show a chequer.
void MarkSeeThrough(QImage& image, const core::Bitmap& background, int paletteIndex) {
  // An index below 1 marks nothing, and the picture stays as it is.
  if (paletteIndex < 1) return;
  const std::uint32_t colour = core::QBColor(paletteIndex);  // red in the low byte
  // The palette colour is converted to the bitmap's byte order, and the pixel's top byte is masked
  // off before comparing.
  const std::uint32_t pixel = core::SwapRedBlue(colour);
  // Walks the bitmap's own size, so image must be at least that large. Matching pixels become a
  // chequer of 4-by-4 cells: light grey where x/4 + y/4 is even, otherwise white. For example,
  // pixel (5,2) gives 1 + 0 = 1, so it is white.
  for (int y = 0; y < background.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < background.width; ++x) {
      if ((background.At(x, y) & 0x00FFFFFFu) == pixel) {
        row[x] = ((x / 4 + y / 4) % 2 == 0) ? qRgb(204, 204, 204) : qRgb(255, 255, 255);
      }
    }
  }
}

// The monitor on which the eleven position buttons sit.
class MonitorPicture : public QWidget {
 public:
  // The screen rectangle inside the widget. The widget is 240 by 182, and the 26 extra rows below
  // the bezel hold the stand.
  static constexpr int kScreenLeft = 10;
  static constexpr int kScreenTop = 10;
  static constexpr int kScreenWidth = 220;
  static constexpr int kScreenHeight = 136;
  explicit MonitorPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image2"));
    setFixedSize(kScreenWidth + 2 * kScreenLeft, kScreenHeight + 2 * kScreenTop + 26);
  }

 protected:
  // Draws the bezel (154 high, bottom at 155), the blue screen, then a 12-high neck and a 10-high
  // foot centred under the bezel, ending at 177 within the 182 rows.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(1, 1, width() - 2, kScreenHeight + 2 * kScreenTop - 2);
    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawRoundedRect(body, 8, 8);
    painter.setBrush(QColor(58, 110, 165));
    painter.drawRect(QRectF(kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight));
    const double foot = width() / 2.0;
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawRect(QRectF(foot - 16, body.bottom(), 32, 12));
    painter.drawRoundedRect(QRectF(foot - 50, body.bottom() + 12, 100, 10), 3, 3);
  }
};

// Where each position's button sits on the screen: the centre of a quarter-size window placed
// by that position's rule.
QPointF PositionSpot(int position) {
  // Returns fractions of the screen's width and height. Positions 1 to 4 are the corners inset by
  // half of w, so 1 gives (0.125, 0.125). Positions 5 to 8 sit a quarter in from each edge.
  // Positions 9 and 10 sit on the upper quarter line, with 9 at 0.375 across. 0 and any other
  // number give the centre.
  constexpr double w = 0.25;
  switch (position) {
    case 1:
      return {w / 2, w / 2};
    case 2:
      return {1 - w / 2, w / 2};
    case 3:
      return {w / 2, 1 - w / 2};
    case 4:
      return {1 - w / 2, 1 - w / 2};
    case 5:
      return {0.25, 0.25};
    case 6:
      return {0.75, 0.25};
    case 7:
      return {0.25, 0.75};
    case 8:
      return {0.75, 0.75};
    case 9:
      return {(1 - w) / 3 + w / 2, 0.25};
    case 10:
      return {(1 - w) / 1.66 + w / 2, 0.25};
    default:
      return {0.5, 0.5};
  }
}

// Tool button helper. Buttons are not checkable unless asked.
QToolButton* ToolButton(const QString& name, const QString& text, const QString& hint,
                        QWidget* parent, bool checkable = false) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  button->setCheckable(checkable);
  return button;
}

}  // namespace

// The columns are built first because the loading steps below write into their controls. Timer1 is
// created here but only started by Run.
TfrmFormPropsCls::TfrmFormPropsCls(const PropertiesContext& context, const core::TZVMenu& menu,
                                   MenuPropertiesOptions options)
    : QDialog(context.parent),
      context_(context),
      options_(std::move(options)),
      prompter_(*options_.prompter) {
  setObjectName(QStringLiteral("frmFormProps"));
  setWindowTitle(QStringLiteral("Menu Properties"));
  if (context.parent != nullptr) setWindowIcon(context.parent->windowIcon());

  auto* left = new QWidget(this);
  auto* right = new QWidget(this);
  BuildLeftColumn(left);
  BuildRightColumn(right);

  auto* help = new QPushButton(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("cmdHelp"));
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(help, &QPushButton::clicked, this, &TfrmFormPropsCls::cmdHelp_Click);
  connect(ok, &QPushButton::clicked, this, &TfrmFormPropsCls::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* columns = new QHBoxLayout;
  columns->addWidget(left);
  columns->addWidget(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(help);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);

  // Opening: the menu's values into the controls.
  transparentIndex_ = menu.transparentColour;
  ShowTransparent();
  QString title = QString::fromStdString(core::Cp1252ToUtf8(menu.title));
  // Only a new menu gets the default caption for an empty title; an existing menu keeps its empty
  // title.
  if (title.isEmpty() && options_.creatingNewMenu) title = QString::fromLatin1(kNewMenuCaption);
  Text1->setText(title);
  richtext::SetRichText(*RichEdit1, menu.defaultMenuText);
  // Moves the caret to the start after loading, so the toolbar and FollowLuminance read the first
  // character's format.
  QTextCursor start = RichEdit1->textCursor();
  start.movePosition(QTextCursor::Start);
  RichEdit1->setTextCursor(start);
  FollowLuminance();
  // A menu without a background leaves background_ empty, and the preview then shows its
  // placeholder text.
  if (const core::Bitmap* background = menu.Background()) background_ = *background;
  DrawPreview();
  // A stored position outside 0..kMaxScreenPosition falls back to 0, which PositionSpot puts at
  // the centre.
  const int position = menu.screenPosition >= 0 && menu.screenPosition <= core::kMaxScreenPosition
                           ? menu.screenPosition
                           : 0;
  optPosition[static_cast<std::size_t>(position)]->setChecked(true);
  PositionChosen(position);
  txtRate->setText(QString::number(menu.animationRate));
  // Only an animateCaption of exactly 1 ticks its box, while any non-zero builtInSounds ticks the
  // sounds box.
  chkAnimate->setChecked(menu.animateCaption == 1);
  chkSounds->setChecked(menu.builtInSounds != 0);
  // Clears the tool tips set while building as well, on every child widget.
  if (!options_.showToolTips) {
    for (QWidget* child : findChildren<QWidget*>()) child->setToolTip(QString());
  }

  // Single-shot. Because Run starts it just before exec, its handler runs kMenuPropsOpenDelayMs
  // after the modal loop begins.
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(kMenuPropsOpenDelayMs);
  connect(Timer1, &QTimer::timeout, this, &TfrmFormPropsCls::Timer1_Timer);
}

TfrmFormPropsCls::~TfrmFormPropsCls() = default;

void TfrmFormPropsCls::BuildLeftColumn(QWidget* column) {
  Text1 = new QLineEdit(QString::fromLatin1(kNewMenuCaption), column);
  Text1->setObjectName(QStringLiteral("Text1"));
  chkAnimate = new QCheckBox(QStringLiteral("Animate Caption"), column);
  chkAnimate->setObjectName(QStringLiteral("chkAnimate"));

  auto* location = new QGroupBox(QStringLiteral("Menu - Location"), column);
  auto* monitor = new MonitorPicture(location);
  // Makes one radio per screen position. The radios are children of the monitor picture and are
  // placed by hand, not by a layout: PositionSpot's fraction is scaled to the screen rectangle and
  // the radio is centred there. For example, position 1 centres at (10 + 27, 10 + 17). Because
  // they share one parent, they are exclusive.
  for (int i = 0; i <= core::kMaxScreenPosition; ++i) {
    auto* radio = new QRadioButton(monitor);
    radio->setObjectName(QStringLiteral("optPosition%1").arg(i, 3, 10, QChar('0')));
    radio->setToolTip(QString::fromLatin1(core::ScreenPositionLabel(i)));
    radio->setAccessibleName(radio->toolTip());
    radio->adjustSize();
    const QPointF spot = PositionSpot(i);
    radio->move(MonitorPicture::kScreenLeft +
                    static_cast<int>(spot.x() * MonitorPicture::kScreenWidth) - radio->width() / 2,
                MonitorPicture::kScreenTop +
                    static_cast<int>(spot.y() * MonitorPicture::kScreenHeight) -
                    radio->height() / 2);
    // Only the radio being switched on updates the label.
    connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) PositionChosen(i);
    });
    optPosition[static_cast<std::size_t>(i)] = radio;
  }
  lblPosition = new QLabel(location);
  lblPosition->setObjectName(QStringLiteral("lblPosition"));
  lblPosition->setAlignment(Qt::AlignCenter);
  auto* locationLayout = new QVBoxLayout(location);
  locationLayout->addWidget(
      new QLabel(QStringLiteral("Where would you like the menu to appear?"), location));
  locationLayout->addWidget(monitor, 0, Qt::AlignHCenter);
  locationLayout->addWidget(lblPosition);

  chkSounds = new QCheckBox(QStringLiteral("Use Default Menu Sounds"), column);
  chkSounds->setObjectName(QStringLiteral("chkSounds"));
  txtRate = new QLineEdit(column);
  txtRate->setObjectName(QStringLiteral("txtRate"));
  txtRate->setMaximumWidth(80);
  // editingFinished fires on Return or loss of focus, and the rate is then checked.
  connect(txtRate, &QLineEdit::editingFinished, this, &TfrmFormPropsCls::txtRate_LostFocus);
  auto* rate = new QHBoxLayout;
  rate->addWidget(new QLabel(QStringLiteral("Animation Rate"), column));
  rate->addWidget(txtRate);
  rate->addStretch();

  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(
      new QLabel(QStringLiteral("Menu Caption (this appears in the task bar)"), column));
  layout->addWidget(Text1);
  layout->addWidget(chkAnimate);
  layout->addWidget(location);
  layout->addWidget(chkSounds);
  layout->addLayout(rate);
  layout->addWidget(new QLabel(QStringLiteral("(Delay between frames in milliseconds)"), column));
  layout->addStretch();
}

void TfrmFormPropsCls::BuildRightColumn(QWidget* column) {
  auto* back = new QToolBar(column);
  back->setObjectName(QStringLiteral("tlbMenuBack"));
  back->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* title = new QLabel(QStringLiteral("Menu Back"), back);
  title->setToolTip(QStringLiteral("Menu Background Image (Menu will be the size of this image)"));
  back->addWidget(title);
  back->addSeparator();
  // Adds a text action to the toolbar, names it and connects triggered to a member handler. It
  // returns the action so the caller can add a tool tip.
  const auto tool = [this, back](const char* name, const QString& text, auto handler) {
    QAction* action = back->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  tool("cmdOpen", QStringLiteral("Open"), &TfrmFormPropsCls::OpenPicture);
  tool("cmdSave", QStringLiteral("Save"), &TfrmFormPropsCls::SavePicture);
  tool("cmdCopy", QStringLiteral("Copy"), &TfrmFormPropsCls::CopyPicture);
  tool("cmdPaste", QStringLiteral("Paste"), &TfrmFormPropsCls::PastePicture);
  tool("cmdWizard", QStringLiteral("Wizard"), &TfrmFormPropsCls::RunWizard)
      ->setToolTip(QStringLiteral("Background Image Wizard"));

  picBack = new QLabel(column);
  picBack->setObjectName(QStringLiteral("picBack"));
  // The preview label has a fixed size, which DrawPreview's image box is derived from.
  picBack->setFixedSize(kBackPreviewWidth, kBackPreviewHeight);
  picBack->setFrameShape(QFrame::StyledPanel);
  picBack->setFrameShadow(QFrame::Sunken);
  picBack->setAlignment(Qt::AlignCenter);

  pnlTransparent = new QToolButton(column);
  pnlTransparent->setObjectName(QStringLiteral("pnlTransparent"));
  pnlTransparent->setIconSize(QSize(40, 16));
  pnlTransparent->setToolTip(QStringLiteral("The colour that is see-through in the menu"));
  cmdTransparent = new QToolButton(column);
  cmdTransparent->setObjectName(QStringLiteral("cmdTransparent"));
  cmdTransparent->setArrowType(Qt::DownArrow);
  cmdTransparent->setToolTip(pnlTransparent->toolTip());
  connect(pnlTransparent, &QToolButton::clicked, this, &TfrmFormPropsCls::TransparentClick);
  connect(cmdTransparent, &QToolButton::clicked, this, &TfrmFormPropsCls::TransparentClick);
  auto* transparent = new QHBoxLayout;
  transparent->addWidget(new QLabel(QStringLiteral("Transparent Color"), column));
  transparent->addWidget(pnlTransparent);
  transparent->addWidget(cmdTransparent);
  transparent->addStretch();

  RichEdit1 = new QTextEdit(column);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(true);
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  RichEdit1->setMinimumHeight(110);
  // A right-click opens a colour drop-down for the editor's background instead of a context menu.
  // The chosen colour is set as the Base role and sets manualBackground_, after which
  // FollowLuminance leaves the background alone.
  connect(RichEdit1, &QTextEdit::customContextMenuRequested, this, [this] {
    // The editing backdrop only; it is not stored.
    ColourValues own;
    ColourRequest request;
    request.anchor = RichEdit1;
    request.current = EditorBackground();
    request.deliver = [this](int, QColor colour) {
      QPalette shades = RichEdit1->palette();
      shades.setColor(QPalette::Base, colour);
      RichEdit1->setPalette(shades);
      manualBackground_ = true;
    };
    OpenColourDropDown(context_.colours != nullptr ? *context_.colours : own, request);
  });
  // The toolbar follows the format at the caret.
  connect(RichEdit1, &QTextEdit::cursorPositionChanged, this,
          &TfrmFormPropsCls::RefreshTextToolbar);

  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(back);
  layout->addWidget(picBack);
  layout->addLayout(transparent);
  layout->addWidget(new QLabel(QStringLiteral("Default Menu Text"), column));
  layout->addWidget(BuildTextToolbar(column));
  layout->addWidget(RichEdit1, 1);
}

QWidget* TfrmFormPropsCls::BuildTextToolbar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  cmbFont = new QComboBox(bar);
  cmbFont->setObjectName(QStringLiteral("cmbFont"));
  cmbFont->addItems(QFontDatabase::families());
  cmbFont->setMinimumWidth(150);
  cmbSize = new QComboBox(bar);
  cmbSize->setObjectName(QStringLiteral("cmbSize"));
  cmbSize->setEditable(true);
  // Sizes 4 to 144 are listed, and the validator lets a size from 1 to 1638 be typed.
  for (int size = 4; size <= 144; ++size) cmbSize->addItem(QString::number(size));
  cmbSize->setValidator(new QIntValidator(1, 1638, cmbSize));
  cmdTextColour = ToolButton(QStringLiteral("cmdTextColour"), QStringLiteral("A"),
                             QStringLiteral("Text Color"), bar);
  cmdBold =
      ToolButton(QStringLiteral("cmdBold"), QStringLiteral("B"), QStringLiteral("Bold"), bar, true);
  cmdItalic = ToolButton(QStringLiteral("cmdItalic"), QStringLiteral("I"), QStringLiteral("Italic"),
                         bar, true);
  cmdUnderline = ToolButton(QStringLiteral("cmdUnderline"), QStringLiteral("U"),
                            QStringLiteral("Underline"), bar, true);
  QFont face = cmdBold->font();
  face.setBold(true);
  cmdBold->setFont(face);
  face.setBold(false);
  face.setItalic(true);
  cmdItalic->setFont(face);
  face.setItalic(false);
  face.setUnderline(true);
  cmdUnderline->setFont(face);
  const QString alignNames[] = {QStringLiteral("Align Left"), QStringLiteral("Center"),
                                QStringLiteral("Align Right")};
  const QIcon alignIcons[] = {QIcon::fromTheme(QStringLiteral("format-justify-left")),
                              QIcon::fromTheme(QStringLiteral("format-justify-center")),
                              QIcon::fromTheme(QStringLiteral("format-justify-right"))};
  const char* alignTexts[] = {"L", "C", "R"};
  const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  // The three alignment buttons use the theme icon when one exists and otherwise show their
  // letter. Each click sets the alignment and refreshes the toolbar.
  for (std::size_t i = 0; i < cmdAlign.size(); ++i) {
    cmdAlign[i] = ToolButton(QStringLiteral("cmdAlign%1").arg(i),
                             QString::fromLatin1(alignTexts[i]), alignNames[i], bar, true);
    if (!alignIcons[i].isNull()) cmdAlign[i]->setIcon(alignIcons[i]);
    connect(cmdAlign[i], &QToolButton::clicked, this, [this, alignment = alignments[i]] {
      RichEdit1->setAlignment(alignment);
      RefreshTextToolbar();
    });
  }
  auto* selectAll = ToolButton(QStringLiteral("cmdSelectAll"), QStringLiteral("Select All"),
                               QStringLiteral("Select All"), bar);
  connect(selectAll, &QToolButton::clicked, this, [this] {
    RichEdit1->selectAll();
    RichEdit1->setFocus();
  });
  connect(cmbFont, &QComboBox::textActivated, this, [this](const QString& family) {
    QTextCharFormat format;
    format.setFontFamilies({family});
    ApplyCharFormat(format);
  });
  // Return in the editable size box re-emits textActivated with the typed text, so a typed size
  // goes through the same handler as a picked one.
  connect(cmbSize->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { emit cmbSize->textActivated(cmbSize->currentText()); });
  connect(cmbSize, &QComboBox::textActivated, this, [this](const QString& text) {
    bool ok = false;
    const int size = text.toInt(&ok);
    // A non-number or a size of 0 or less beeps, and RefreshTextToolbar shows the caret's size
    // again.
    if (!ok || size <= 0) {
      QApplication::beep();
      RefreshTextToolbar();
      return;
    }
    QTextCharFormat format;
    format.setFontPointSize(size);
    ApplyCharFormat(format);
  });
  connect(cmdBold, &QToolButton::clicked, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    ApplyCharFormat(format);
  });
  connect(cmdItalic, &QToolButton::clicked, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    ApplyCharFormat(format);
  });
  connect(cmdUnderline, &QToolButton::clicked, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    ApplyCharFormat(format);
  });
  connect(cmdTextColour, &QToolButton::clicked, this, &TfrmFormPropsCls::TextColourClick);

  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(cmbFont, 1);
  layout->addWidget(cmbSize);
  for (QToolButton* button : {cmdTextColour, cmdBold, cmdItalic, cmdUnderline}) {
    layout->addWidget(button);
  }
  for (QToolButton* button : cmdAlign) layout->addWidget(button);
  layout->addWidget(selectAll);
  return bar;
}

// Clears any earlier result, starts Timer1 and runs the modal loop. result_ is only filled by
// cmdOK_Click, so Cancel or closing returns nothing.
std::optional<MenuProperties> TfrmFormPropsCls::Run() {
  result_.reset();
  Timer1->start();
  exec();
  return result_;
}

// Runs once after the open delay: it refreshes the toolbar, shows the tip if a hook is set, and
// runs the wizard for a new menu.
void TfrmFormPropsCls::Timer1_Timer() {
  RefreshTextToolbar();
  if (context_.showTip) context_.showTip(kMenuPropertiesTip);
  if (options_.creatingNewMenu) RunWizard();
}

// Every message goes through the prompter under kCaption.
core::MessageAnswer TfrmFormPropsCls::Ask(const std::string& text, core::MessageKind kind,
                                          core::MessageButtons buttons) {
  return prompter_.ShowMessageBox(text, kind, buttons, kCaption);
}

void TfrmFormPropsCls::PositionChosen(int position) {
  lblPosition->setText(QString::fromLatin1(core::ScreenPositionLabel(position)));
}

// Redraws the preview into an image two pixels smaller than picBack each way, filled with the
// palette's Dark colour. With no background, the label shows placeholder text instead. Otherwise
// the background is converted, its see-through colour is chequered, and it is drawn smoothly
// scaled into the rectangle that PreviewPlacement gives for its size.
void TfrmFormPropsCls::DrawPreview() {
  const QSize box(kBackPreviewWidth - 2, kBackPreviewHeight - 2);
  preview_ = QImage(box, QImage::Format_RGB32);
  preview_.fill(palette().color(QPalette::Dark));
  if (background_.Empty()) {
    picBack->setPixmap(QPixmap());
    picBack->setText(QStringLiteral("(Image not set)"));
    return;
  }
  QImage picture = menuprops::ImageOfBitmap(background_);
  MarkSeeThrough(picture, background_, transparentIndex_);
  const QRect place =
      menuprops::PreviewPlacement(QSize(background_.width, background_.height), box);
  QPainter painter(&preview_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, picture);
  painter.end();
  picBack->setPixmap(QPixmap::fromImage(preview_));
}

// Every change of background comes through here, so the preview always follows it.
void TfrmFormPropsCls::TakeBackground(core::Bitmap picture) {
  background_ = std::move(picture);
  DrawPreview();
}

// The chip's colour comes from TransparentSwatch, given the index and the Dark colour. Its name
// becomes the accessible description.
void TfrmFormPropsCls::ShowTransparent() {
  const QColor colour =
      menuprops::TransparentSwatch(transparentIndex_, palette().color(QPalette::Dark));
  QPixmap chip(40, 16);
  chip.fill(colour);
  pnlTransparent->setIcon(QIcon(chip));
  pnlTransparent->setAccessibleDescription(colour.name());
}

// Both the chip and the preview are redrawn, because the preview's chequer depends on the index.
void TfrmFormPropsCls::TakeTransparentIndex(int index) {
  transparentIndex_ = index;
  ShowTransparent();
  DrawPreview();
}

// Uses the context's shared colour values when there are any, otherwise a local set, and records
// the current index in them before opening. The chosen index comes back through
// TakeTransparentIndex, and the colour argument is ignored.
void TfrmFormPropsCls::TransparentClick() {
  ColourValues own;
  ColourValues& values = context_.colours != nullptr ? *context_.colours : own;
  values.transparentIndex = transparentIndex_;
  OpenSeeThroughDropDown(values, pnlTransparent, kSeeThroughMode,
                         [this](int index, QColor) { TakeTransparentIndex(index); });
}

// An empty name means the author cancelled. A picture that reads as empty is refused with the
// error text from ReadPictureFile, and the current background is kept.
void TfrmFormPropsCls::OpenPicture() {
  const QString file =
      options_.choosePicture
          ? options_.choosePicture(this)
          : DefaultPictureChooser(this, QString::fromStdString(options_.imageFolder));
  if (file.isEmpty()) return;
  menuprops::PictureRead read = menuprops::ReadPictureFile(file);
  if (read.picture.Empty()) {
    Ask(read.error.toStdString(), core::MessageKind::Error, core::MessageButtons::Ok);
    return;
  }
  TakeBackground(std::move(read.picture));
}

// Refuses when there is no background. Otherwise the chosen name goes through BmpSaveName, and an
// existing file is only replaced after a Yes; No or Cancel both stop.
void TfrmFormPropsCls::SavePicture() {
  if (background_.Empty()) {
    Ask(kNoImageToCopy, core::MessageKind::Information, core::MessageButtons::Ok);
    return;
  }
  const QString chosen =
      options_.chooseSaveName
          ? options_.chooseSaveName(this)
          : DefaultSaveChooser(this, QString::fromStdString(options_.imageFolder));
  if (chosen.isEmpty()) return;
  const QString name = menuprops::BmpSaveName(chosen);
  if (QFileInfo::exists(name) &&
      Ask("Are you sure you wish to overwrite the existing " + name.toStdString() + " image?",
          core::MessageKind::Warning,
          core::MessageButtons::YesNoCancel) != core::MessageAnswer::Yes) {
    return;
  }
  // Written beside the old file first, so a failed write leaves it as it was.
  QSaveFile file(name);
  // Each step runs only if the one before succeeded, and only commit replaces the target file.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       menuprops::ImageOfBitmap(background_).save(&file, "BMP") && file.commit();
  if (!written) {
    Ask("The image could not be saved as " + name.toStdString() + ": " +
            file.errorString().toStdString(),
        core::MessageKind::Error, core::MessageButtons::Ok);
  }
}

void TfrmFormPropsCls::CopyPicture() {
  if (background_.Empty()) {
    Ask(kNoImageToCopy, core::MessageKind::Information, core::MessageButtons::Ok);
    return;
  }
  // The clipboard gets the background converted to a QImage.
  QApplication::clipboard()->setImage(menuprops::ImageOfBitmap(background_));
}

// A clipboard without an image, or an image that does not convert, does nothing and shows no
// message. A size that RefusalOfSize rejects is reported, and the background is kept.
void TfrmFormPropsCls::PastePicture() {
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (clip == nullptr || !clip->hasImage()) return;
  const QImage image = qvariant_cast<QImage>(clip->imageData());
  if (image.isNull()) return;
  const QString refusal = menuprops::RefusalOfSize(image.width(), image.height());
  if (!refusal.isEmpty()) {
    Ask(refusal.toStdString(), core::MessageKind::Error, core::MessageButtons::Ok);
    return;
  }
  TakeBackground(menuprops::BitmapOfImage(image));
}

// Only a non-empty picture replaces the background, so a cancelled wizard leaves it unchanged.
void TfrmFormPropsCls::RunWizard() {
  std::optional<core::Bitmap> picture =
      RunBackgroundWizard(context_.colours, prompter_, this, options_.choosePicture);
  if (picture && !picture->Empty()) TakeBackground(std::move(*picture));
}

// Passes the open-address hook on only when one is set.
void TfrmFormPropsCls::cmdHelp_Click() {
  if (options_.openAddress) {
    OpenHelpTopic(options_.programFolder, kHelpContents, options_.openAddress);
  } else {
    OpenHelpTopic(options_.programFolder, kHelpContents);
  }
}

// Accepts any text that parses as an integer once trimmed, zero and negatives included. Anything
// else, empty text included, beeps and puts back 100.
void TfrmFormPropsCls::txtRate_LostFocus() {
  bool ok = false;
  txtRate->text().trimmed().toInt(&ok);
  if (ok) return;
  QApplication::beep();
  txtRate->setText(QString::number(kDefaultAnimationRate));
}

QColor TfrmFormPropsCls::EditorBackground() const {
  return RichEdit1->palette().color(QPalette::Base);
}

void TfrmFormPropsCls::FollowLuminance() {
  if (manualBackground_) return;
  const QColor text = RichEdit1->textCursor().charFormat().foreground().color();
  QPalette shades = RichEdit1->palette();
  shades.setColor(QPalette::Base, Luminance(text) >= 0.5 ? Qt::black : Qt::white);
  RichEdit1->setPalette(shades);
}

// With a selection, only the selection changes. In both cases mergeCurrentCharFormat makes the
// format apply to the next typed text, and the caret goes back to its own position.
void TfrmFormPropsCls::ApplyCharFormat(const QTextCharFormat& format) {
  // With nothing selected the whole text takes the format, and stays unselected.
  QTextCursor cursor = RichEdit1->textCursor();
  if (cursor.hasSelection()) {
    cursor.mergeCharFormat(format);
    RichEdit1->mergeCurrentCharFormat(format);
  } else {
    const int position = cursor.position();
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    cursor.clearSelection();
    cursor.setPosition(position);
    RichEdit1->setTextCursor(cursor);
    RichEdit1->mergeCurrentCharFormat(format);
  }
  RefreshTextToolbar();
}

// The chosen colour is merged as the foreground, and FollowLuminance may then switch the editor's
// background between black and white.
void TfrmFormPropsCls::TextColourClick() {
  ColourValues own;
  ColourRequest request;
  request.anchor = cmdTextColour;
  request.target = kMenuDefaultTextColour;
  request.current = RichEdit1->textCursor().charFormat().foreground().color();
  request.deliver = [this](int, QColor colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    ApplyCharFormat(format);
    FollowLuminance();
  };
  OpenColourDropDown(context_.colours != nullptr ? *context_.colours : own, request);
}

// Sets every toolbar control from the format at the caret without changing the text.
void TfrmFormPropsCls::RefreshTextToolbar() {
  const QTextCharFormat format = RichEdit1->textCursor().charFormat();
  // Text without a face of its own shows the editor's, as the desktop resolves it.
  const QStringList families = format.fontFamilies().toStringList();
  const QString family = families.isEmpty()
                             ? QFontInfo(RichEdit1->document()->defaultFont()).family()
                             : families.first();
  // A family the combo does not list leaves the combo as it was.
  const int shown = cmbFont->findText(family);
  if (shown >= 0) cmbFont->setCurrentIndex(shown);
  const double size = format.fontPointSize();
  // A point size of 0 means the format sets none, so the size box is left unchanged.
  if (size > 0) cmbSize->setCurrentText(QString::number(static_cast<int>(size)));
  cmdBold->setChecked(format.fontWeight() >= QFont::Bold);
  cmdItalic->setChecked(format.fontItalic());
  cmdUnderline->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = RichEdit1->alignment();
  // A bare AlignLeading or AlignTrailing counts as left or right.
  cmdAlign[0]->setChecked((alignment & Qt::AlignLeft) != 0 || alignment == Qt::AlignLeading);
  cmdAlign[1]->setChecked((alignment & Qt::AlignHCenter) != 0);
  cmdAlign[2]->setChecked((alignment & Qt::AlignRight) != 0 || alignment == Qt::AlignTrailing);
  // The swatch in the lower band of the "Text Color" icon.
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setPen(palette().color(QPalette::ButtonText));
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
  painter.fillRect(QRect(1, 12, 14, 4), format.foreground().color());
  painter.end();
  cmdTextColour->setIcon(QIcon(icon));
}

// With no background, the author is asked. Yes runs the wizard, but in every case the dialog stays
// open, and OK must be pressed again.
void TfrmFormPropsCls::cmdOK_Click() {
  if (background_.Empty()) {
    if (Ask(kNoBackgroundQuestion, core::MessageKind::Information,
            core::MessageButtons::YesNoCancel) == core::MessageAnswer::Yes) {
      RunWizard();
    }
    return;
  }
  // The caption must convert to Windows-1252. If it does not, the author is warned and focus
  // returns to the caption box.
  const std::optional<std::string> title = core::Utf8ToCp1252(Text1->text().toStdString());
  if (!title) {
    Ask(kCaptionNotCp1252, core::MessageKind::Warning, core::MessageButtons::Ok);
    Text1->setFocus();
    return;
  }
  // Checks the rate first, so the toInt below reads a valid integer (100 if the box held none).
  txtRate_LostFocus();
  MenuProperties properties;
  properties.animationRate = txtRate->text().trimmed().toInt();
  properties.animateCaption = chkAnimate->isChecked() ? 1 : 0;
  properties.builtInSounds = chkSounds->isChecked() ? 1 : 0;
  properties.background = background_;
  properties.title = *title;
  properties.defaultMenuText = richtext::GetRichText(*RichEdit1);
  properties.transparentColour = transparentIndex_;
  // The radios are exclusive. The loop keeps the last checked index, and screenPosition keeps its
  // default if none is checked.
  for (std::size_t i = 0; i < optPosition.size(); ++i) {
    if (optPosition[i]->isChecked()) properties.screenPosition = static_cast<std::int32_t>(i);
  }
  // The region string is built from the picture and see-through index as they are when OK is
  // pressed.
  properties.regionString =
      core::BuildRegionString(properties.background, properties.transparentColour);
  result_ = std::move(properties);
  accept();
}

// Copies the menu's fields into a MenuProperties. The background is copied only when the menu has
// one.
MenuProperties MenuPropertiesOf(const core::TZVMenu& menu) {
  MenuProperties properties;
  properties.title = menu.title;
  properties.animateCaption = menu.animateCaption;
  properties.screenPosition = menu.screenPosition;
  if (const core::Bitmap* background = menu.Background()) properties.background = *background;
  properties.transparentColour = menu.transparentColour;
  properties.regionString = menu.regionString;
  properties.defaultMenuText = menu.defaultMenuText;
  properties.animationRate = menu.animationRate;
  properties.builtInSounds = menu.builtInSounds;
  return properties;
}

// Writes every field back into the menu; the background goes into object 0's Up frame 0.
void ApplyMenuProperties(core::TZVMenu& menu, const MenuProperties& properties) {
  menu.animationRate = properties.animationRate;
  menu.animateCaption = properties.animateCaption;
  menu.builtInSounds = properties.builtInSounds;
  menu.Object(0).frames.Set(core::ImageState::Up, 0, properties.background);
  menu.title = properties.title;
  menu.defaultMenuText = properties.defaultMenuText;
  menu.transparentColour = properties.transparentColour;
  menu.screenPosition = properties.screenPosition;
  menu.regionString = properties.regionString;
}

std::optional<MenuProperties> RunMenuProperties(const PropertiesContext& context,
                                                const core::TZVMenu& menu,
                                                const MenuPropertiesOptions& options) {
  // No dialog is made without a prompter, because the constructor binds prompter_ to
  // *options.prompter.
  if (options.prompter == nullptr) return std::nullopt;
  TfrmFormPropsCls dialog(context, menu, options);
  return dialog.Run();
}

}  // namespace corvale::editor
