/*
 * Builds the text page of the object dialog: a formatting tool bar over a rich text editor that
 * sits in a scroll area with size bars. Each tool merges one character property through
 * ApplyTextFormat, which formats the selection or, with none, the whole text.
 * RichEdit1_SelectionChange reads the format back into the tools with syncing_ set, so the font
 * and size handlers do not reapply it. Right-clicking the editor opens the colour picker for the
 * text background, and ShowTextBackground paints the result.
 */
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "editor/dialogs/colours/colourdropdown.h"
#include "editor/dialogs/helptopics.h"
#include "editor/dialogs/objectprops/tform2.h"

// The text page: the formatting tool bar over the rich text, on the backdrop it will stand on.
namespace corvale::editor {

namespace {

constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 144;
// The sizes offered in the list. Typed sizes between kMinFontSize and kMaxFontSize are also
// accepted.
constexpr int kSizes[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 16,
                          18, 20, 22, 24, 26, 28, 36, 48, 72, 96, 144};

// Like the shape page's helper, but it takes a QString caption and can make the button checkable.
QToolButton* ToolButton(QWidget* parent, QBoxLayout* row, const QString& caption, const char* name,
                        bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(caption);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  row->addWidget(button);
  return button;
}

}  // namespace

QWidget* WithSizeBarsForPage(QWidget* page, QWidget* area, std::vector<QScrollBar*>& widthBars,
                             std::vector<QScrollBar*>& heightBars, int number);

QWidget* TForm2::BuildTextPage() {
  auto* page = new QWidget(this);
  page->setObjectName("TextPage");
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  cboFont_ = new QFontComboBox(page);
  cboFont_->setObjectName("cboFont");
  cboFont_->setCurrentIndex(0);
  tools->addWidget(cboFont_);
  cboSize_ = new QComboBox(page);
  cboSize_->setObjectName("cboSize");
  cboSize_->setEditable(true);
  for (int size : kSizes) cboSize_->addItem(QString::number(size));
  // The size shown before any text format has been read.
  cboSize_->setCurrentText(QStringLiteral("10"));
  tools->addWidget(cboSize_);
  cmdTextColour_ = ToolButton(page, tools, QStringLiteral("Text Color"), "cmdTextColor", false);
  cmdBold_ = ToolButton(page, tools, QStringLiteral("Bold"), "cmdBold", true);
  cmdItalic_ = ToolButton(page, tools, QStringLiteral("Italic"), "cmdItalic", true);
  cmdUnderline_ = ToolButton(page, tools, QStringLiteral("Underline"), "cmdUnderline", true);
  cmdBold_->setShortcut(QKeySequence::Bold);
  cmdItalic_->setShortcut(QKeySequence::Italic);
  cmdUnderline_->setShortcut(QKeySequence::Underline);
  // Each style button's caption is drawn in the style it applies.
  QFont bold = cmdBold_->font();
  bold.setBold(true);
  cmdBold_->setFont(bold);
  QFont italic = cmdItalic_->font();
  italic.setItalic(true);
  cmdItalic_->setFont(italic);
  QFont underline = cmdUnderline_->font();
  underline.setUnderline(true);
  cmdUnderline_->setFont(underline);
  alignment_ = new QButtonGroup(page);
  // Each button's id is the Qt alignment flag itself, so the click handler casts the id straight
  // back to an alignment.
  alignment_->addButton(ToolButton(page, tools, QStringLiteral("Align Left"), "cmdAlignLeft", true),
                        Qt::AlignLeft);
  alignment_->addButton(ToolButton(page, tools, QStringLiteral("Center"), "cmdCenter", true),
                        Qt::AlignHCenter);
  alignment_->addButton(
      ToolButton(page, tools, QStringLiteral("Align Right"), "cmdAlignRight", true),
      Qt::AlignRight);
  auto* selectAll =
      ToolButton(page, tools, QStringLiteral("Select All Text"), "cmdSelectAll", false);
  auto* help = ToolButton(page, tools, QStringLiteral("Help Topics"), "cmdTextHelp", false);
  tools->addStretch(1);
  layout->addLayout(tools);

  auto* area = new QScrollArea(page);
  area->setObjectName("TextArea");
  area->setBackgroundRole(QPalette::Dark);
  auto* canvas = new QWidget;
  auto* canvasLayout = new QVBoxLayout(canvas);
  canvasLayout->setContentsMargins(0, 0, 0, 0);
  richEdit1_ = new QTextEdit(canvas);
  richEdit1_->setObjectName("RichEdit1");
  richEdit1_->setAcceptRichText(true);
  richEdit1_->setFrameShape(QFrame::NoFrame);
  // The custom context menu request opens the background colour picker in place of the usual menu.
  richEdit1_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Aligned top-left with a stretch below, so the layout does not stretch the editor to fill the
  // scroll area.
  canvasLayout->addWidget(richEdit1_, 0, Qt::AlignLeft | Qt::AlignTop);
  canvasLayout->addStretch(1);
  area->setWidget(canvas);
  area->setWidgetResizable(true);
  auto* note = new QLabel(QString::fromLatin1(kTextBackgroundNote), page);
  note->setObjectName("lblBackgroundNote");
  note->setWordWrap(true);
  layout->addWidget(WithSizeBarsForPage(page, area, widthBars_, heightBars_, 2), 1);
  layout->addWidget(note);

  connect(cboFont_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    // Skipped during loading and while the tools are being synced from the text, so showing a
    // format never reapplies it.
    if (loading_ || syncing_) return;
    ApplyTextFormat([&](QTextCharFormat& f) { f.setFontFamilies({font.family()}); });
  });
  connect(cboSize_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (loading_ || syncing_) return;
    bool number = false;
    const int size = text.toInt(&number);
    // Partial or out-of-range entries are ignored while typing. For example typing 14 first gives
    // 1, which is too small, and then 14, which is applied.
    if (!number || size < kMinFontSize || size > kMaxFontSize) return;
    ApplyTextFormat([&](QTextCharFormat& f) { f.setFontPointSize(size); });
  });
  connect(cmdBold_, &QToolButton::clicked, this, [this](bool on) {
    ApplyTextFormat([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  });
  connect(cmdItalic_, &QToolButton::clicked, this,
          [this](bool on) { ApplyTextFormat([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(cmdUnderline_, &QToolButton::clicked, this, [this](bool on) {
    ApplyTextFormat([&](QTextCharFormat& f) { f.setFontUnderline(on); });
  });
  connect(alignment_, &QButtonGroup::idClicked, this,
          [this](int id) { richEdit1_->setAlignment(static_cast<Qt::Alignment>(id)); });
  connect(cmdTextColour_, &QToolButton::clicked, this, [this] {
    OpenColour(cmdTextColour_, kObjectTextColour,
               richEdit1_->textCursor().charFormat().foreground().color());
  });
  connect(selectAll, &QToolButton::clicked, this, [this] {
    richEdit1_->selectAll();
    richEdit1_->setFocus();
  });
  connect(help, &QToolButton::clicked, this, [this] {
    if (environment_.openHelp) environment_.openHelp(kHelpShapes);
  });
  connect(richEdit1_, &QTextEdit::customContextMenuRequested, this,
          [this] { OpenColour(richEdit1_, kObjectTextBackground, textBackground_); });
  connect(richEdit1_, &QTextEdit::selectionChanged, this, &TForm2::RichEdit1_SelectionChange);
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

void TForm2::ApplyTextFormat(const std::function<void(QTextCharFormat&)>& change) {
  QTextCursor cursor = richEdit1_->textCursor();
  // The format built below holds only the changed property, and merging it keeps every other
  // property of the text.
  const bool whole = !cursor.hasSelection();
  if (whole) cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  change(format);
  cursor.mergeCharFormat(format);
  if (whole) {
    // Nothing was selected: the whole text took the format, and the caret goes to the start.
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    richEdit1_->setTextCursor(cursor);
  }
}

void TForm2::RichEdit1_SelectionChange() {
  const QTextCursor cursor = richEdit1_->textCursor();
  // With no selection, the tools are refreshed only while loading, so moving the caret does not
  // change them.
  if (!loading_ && !cursor.hasSelection()) return;
  const QTextCharFormat format = cursor.charFormat();
  syncing_ = true;
  QStringList families = format.fontFamilies().toStringList();
  // Falls back to the font's own family when the format names no families.
  if (families.isEmpty() && !format.font().family().isEmpty()) families << format.font().family();
  if (!families.isEmpty()) {
    const int entry = cboFont_->findText(families.front(), Qt::MatchFixedString);
    // A font the menu names but this desktop lacks (Arial, drawn in its metric twin) is shown
    // by its name.
    if (entry >= 0) {
      cboFont_->setCurrentIndex(entry);
    } else {
      cboFont_->setEditText(families.front());
    }
  }
  if (format.fontPointSize() > 0) {
    // Rounded to whole points, so 10.5 shows as 11. A size of zero or less means none is set and
    // leaves the box unchanged.
    cboSize_->setCurrentText(QString::number(static_cast<int>(format.fontPointSize() + 0.5)));
  }
  // Any weight at or above bold counts as bold.
  cmdBold_->setChecked(format.fontWeight() >= QFont::Bold);
  cmdItalic_->setChecked(format.fontItalic());
  cmdUnderline_->setChecked(format.fontUnderline());
  const Qt::Alignment align = richEdit1_->alignment() & Qt::AlignHorizontal_Mask;
  // Centre wins over right, and anything else, justified included, shows as left.
  if (QAbstractButton* button = alignment_->button(
          align & Qt::AlignHCenter ? Qt::AlignHCenter
                                   : (align & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft))) {
    button->setChecked(true);
  }
  ShowColourSwatch(cmdTextColour_, [&] {
    const QColor c = format.foreground().color();
    // Packed red-low, the same way as ApplyPickedColour.
    return static_cast<std::int32_t>(c.red() | c.green() << 8 | c.blue() << 16);
  }());
  syncing_ = false;
}

void TForm2::ShowTextBackground(QColor colour) {
  // Kept so the next background picker opens on this colour.
  textBackground_ = colour;
  QPalette palette = richEdit1_->palette();
  palette.setColor(QPalette::Base, colour);
  richEdit1_->setPalette(palette);
}

}  // namespace corvale::editor
