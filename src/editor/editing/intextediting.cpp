#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QStyle>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "core/graphics/scaling.h"
#include "editor/editing/canvaseditor.h"
#include "editor/editing/menutexts.h"
#include "richtext/renderpng.h"
#include "richtext/richedit.h"
#include "richtext/rtfreader.h"

// Texts edited in place on the canvas: a placed text under the pointer, or the accessory
// texts of the menu and its buttons in the editing box, each rendered into its picture when
// the author leaves it.
namespace corvale::editor {

namespace {

// 96 pixels per inch, as the texts are rendered.
constexpr double kDotsPerMeter96 = 3779.527559;

// The in-place editor: borderless, no scroll bars (a text larger than its place is cut off as
// its picture will be), Escape ends the edit, and text pasted from other programs loses the
// control characters RTF cannot keep.
class RichAccEditControl final : public QTextEdit {
 public:
  RichAccEditControl(QWidget* parent, std::function<void()> escape)
      : QTextEdit(parent), escape_(std::move(escape)), layoutDevice_(1, 1, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("RichAccEdit"));
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(true);
    setAutoFillBackground(true);
  }

  // Text is laid out at 96 pixels per inch in menu pixels, as its picture is drawn, whatever
  // the screen's pixel ratio.
  void FollowRendering(qreal pixelRatio) {
    const int dotsPerMeter = static_cast<int>(kDotsPerMeter96 / pixelRatio + 0.5);
    layoutDevice_.setDotsPerMeterX(dotsPerMeter);
    layoutDevice_.setDotsPerMeterY(dotsPerMeter);
    QFont font(QString::fromLatin1(richtext::kDefaultFontFamily));
    font.setPointSizeF(richtext::kDefaultPointSize);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    document()->documentLayout()->setPaintDevice(&layoutDevice_);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      escape_();
      return;
    }
    QTextEdit::keyPressEvent(event);
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasHtml()) {
      QTextEdit::insertFromMimeData(source);
      return;
    }
    // Rich text offered only as RTF (word processors) is read as a menu's text is.
    for (const char* type : {"text/rtf", "text/richtext", "application/rtf"}) {
      const QString format = QString::fromLatin1(type);
      if (!source->hasFormat(format)) continue;
      const QByteArray rtf = source->data(format);
      QTextDocument pasted;
      richtext::ReadRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())),
                        pasted);
      textCursor().insertFragment(QTextDocumentFragment(&pasted));
      return;
    }
    if (!source->hasText()) return;
    QString text = source->text();
    text.removeIf([](QChar c) {
      return c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t');
    });
    textCursor().insertText(text);
  }

 private:
  std::function<void()> escape_;
  QImage layoutDevice_;
};

QColor FromStored(std::uint32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

bool CanvasEditor::TextEditing() const { return richAccEdit_ && editCanvas_ && editTarget_ >= 0; }

QTextEdit* CanvasEditor::RichAccEdit() const { return richAccEdit_; }

QWidget* CanvasEditor::AccessoryToolBar() const { return toolBar6_; }

void CanvasEditor::EnsureTextEditor() {
  if (richAccEdit_) return;
  QWidget* home = drawer_ ? drawer_.data() : nullptr;
  auto* edit = new RichAccEditControl(home, [this] { FinishTextEditing(); });
  edit->hide();
  richAccEdit_ = edit;
  connect(edit, &QTextEdit::textChanged, this, [this] { EditorTextChanged(); });
  connect(edit, &QTextEdit::cursorPositionChanged, this, [this] { EditorSelectionChanged(); });
  connect(edit, &QTextEdit::selectionChanged, this, [this] { EditorSelectionChanged(); });

  auto* bar = new QFrame(home);
  bar->setObjectName(QStringLiteral("ToolBar6"));
  bar->setToolTip(QStringLiteral("Button Toolbar"));
  bar->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  bar->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(2);
  struct BoxButton {
    int number;
    const char* hint;
    QStyle::StandardPixmap icon;
  };
  const BoxButton buttons[] = {{kBoxPrevious, "Previous", QStyle::SP_ArrowLeft},
                               {kBoxNext, "Next", QStyle::SP_ArrowRight}};
  for (const BoxButton& spec : buttons) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("ToolButton%1").arg(spec.number));
    button->setToolTip(QString::fromLatin1(spec.hint));
    button->setIcon(bar->style()->standardIcon(spec.icon));
    button->setAutoRaise(true);
    row->addWidget(button);
  }
  label4_ = new QLabel(QString::fromLatin1(kDefaultTextLabel), bar);
  label4_->setObjectName(QStringLiteral("Label4"));
  label4_->setToolTip(QStringLiteral("Current Text"));
  label4_->setMinimumWidth(label4_->fontMetrics().horizontalAdvance(QStringLiteral("Object 200")));
  label4_->setAlignment(Qt::AlignCenter);
  row->addWidget(label4_);
  auto* close = new QToolButton(bar);
  close->setObjectName(QStringLiteral("ToolButton%1").arg(kBoxClose));
  close->setToolTip(QStringLiteral("Close Editing Box"));
  close->setIcon(bar->style()->standardIcon(QStyle::SP_DialogCloseButton));
  close->setAutoRaise(true);
  row->addWidget(close);
  // One handler for the three buttons; the number is the end of the button's name.
  for (QToolButton* button : bar->findChildren<QToolButton*>()) {
    connect(button, &QToolButton::clicked, this,
            [this, button] { AccessoryBoxButton(button->objectName().right(2).toInt()); });
  }
  bar->adjustSize();
  bar->hide();
  toolBar6_ = bar;
}

void CanvasEditor::LoadEditorText(const std::string& rtf, qreal pixelRatio) {
  loadingText_ = true;
  richtext::SetRichText(*richAccEdit_, rtf);
  // After the text: reading it gives the document its own default font.
  static_cast<RichAccEditControl*>(richAccEdit_.data())->FollowRendering(pixelRatio);
  loadingText_ = false;
  textChanged_ = false;
}

void CanvasEditor::PlaceTextEditor(MenuCanvas& canvas, const QRect& target,
                                   const std::string& rtf) {
  EnsureTextEditor();
  const core::TZVMenu& menu = canvas.Menu();
  // The background's average colour behind the text, so white text stays readable.
  QColor base(Qt::white);
  const core::Bitmap* background = menu.Background();
  if (background != nullptr && !background->Empty() && target.left() < background->width &&
      target.top() < background->height && target.right() >= 0 && target.bottom() >= 0) {
    base = FromStored(core::AverageColor(*background, target.left(), target.top(), target.height(),
                                         target.width()));
  }
  QPalette palette = richAccEdit_->palette();
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Window, base);
  palette.setColor(QPalette::Text, Qt::black);
  richAccEdit_->setPalette(palette);
  const int depth = std::clamp(menu.accessoryShadow, 0, kMaxShadowDepth);
  if (richAccEdit_->parentWidget() != canvas.Canvas()) richAccEdit_->setParent(canvas.Canvas());
  canvas.SetModelBounds(
      richAccEdit_, QRect(target.left() + 1, target.top() + 1, std::max(1, target.width() - depth),
                          std::max(1, target.height() - depth)));
  LoadEditorText(rtf, canvas.PixelRatio());
  editCanvas_ = &canvas;
  editSlot_ = Slot();
  richAccEdit_->raise();
  richAccEdit_->show();
  richAccEdit_->setFocus(Qt::OtherFocusReason);
  if (hooks_.enableTextFormatting) hooks_.enableTextFormatting(true);
  EditorSelectionChanged();
}

void CanvasEditor::StartTextEditing(int n) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr || n < 1 || n > slot->menu.objectCount) return;
  const core::TZVButton& object = slot->menu.Object(n);
  if (!object.Is(core::ObjectKind::PlacedText)) return;
  slot->selectedObject = n;
  editTarget_ = n;
  PlaceTextEditor(*canvas, QRect(object.left, object.top, object.width, object.height),
                  object.accessoryText);
  // The editor shows the text; its picture waits until the edit ends.
  if (ImageControl* image = canvas->ImageButton(n)) image->hide();
}

void CanvasEditor::OpenAccessoryBox() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  ClearSelection(false, true);
  const core::AreaRect& area = slot->menu.accessoryArea;
  editRect_ = {area.left, area.top, area.left + area.width, area.top + area.height};
  ShowHandles(false);
  editTarget_ = 0;
  PlaceTextEditor(*canvas, QRect(area.left, area.top, area.width, area.height),
                  slot->menu.defaultMenuText);
  canvas->AccessoryTextControl()->hide();
  boxOpen_ = true;
  if (toolBar6_->parentWidget() != canvas->Canvas()) toolBar6_->setParent(canvas->Canvas());
  // Its buttons take their places now, not at the next turn of the event loop.
  toolBar6_->layout()->activate();
  toolBar6_->adjustSize();
  // Directly above the area at its left; kept whole on the canvas where the area lies near
  // its right or top edge (a narrow menu, a high pixel ratio).
  const int barWidth = canvas->Physical(toolBar6_->width());
  const int barHeight = canvas->Physical(toolBar6_->height());
  const int canvasWidth = canvas->Physical(canvas->Canvas()->width());
  const int barLeft = std::max(0, std::min(area.left, canvasWidth - barWidth));
  const int barTop = area.top - barHeight >= 0 ? area.top - barHeight : area.top + area.height;
  canvas->Adopt(toolBar6_, {barLeft, barTop});
  slot->selectedObject = kNothingSelected;
  AccessoryBoxButton(kBoxNext);
  toolBar6_->show();
  toolBar6_->raise();
}

void CanvasEditor::AccessoryBoxButton(int which) {
  DocumentSlot* slot = editSlot_;
  MenuCanvas* canvas = editCanvas_;
  if (slot == nullptr || canvas == nullptr || !richAccEdit_) return;
  StoreEditorText();
  if (which == kBoxClose) {
    FinishTextEditing();
    return;
  }
  core::TZVMenu& menu = slot->menu;
  int n = slot->selectedObject;
  const int step = which == kBoxPrevious ? -1 : 1;
  for (int tries = 0; tries < core::kMaxEditorObjects; ++tries) {
    n += step;
    if (n < 0) {
      n = menu.objectCount;
      if (hooks_.beep) hooks_.beep();
    } else if (n > menu.objectCount) {
      n = 0;
      if (hooks_.beep) hooks_.beep();
    }
    if (n == 0 || menu.Object(n).IsButton()) break;
  }
  slot->selectedObject = n;
  editTarget_ = n;
  if (n == 0) {
    LoadEditorText(menu.defaultMenuText, canvas->PixelRatio());
    label4_->setText(QString::fromLatin1(kDefaultTextLabel));
    const core::AreaRect& area = menu.accessoryArea;
    canvas->ShowOutline(QRect(area.left, area.top, area.width, area.height));
  } else {
    LoadEditorText(menu.Object(n).accessoryText, canvas->PixelRatio());
    label4_->setText(QStringLiteral("Object %1").arg(n));
    SelectionAround(canvas->ShownControl(n));
  }
  richAccEdit_->setFocus(Qt::OtherFocusReason);
}

void CanvasEditor::EditorTextChanged() {
  if (loadingText_ || editTarget_ < 0) return;
  textChanged_ = true;
  // The picture of the text being edited is out of date.
  if (editCanvas_ && boxOpen_) editCanvas_->MarkAccessoryForRendering(editTarget_);
}

void CanvasEditor::EditorSelectionChanged() {
  if (applying_ || loadingText_ || !TextEditing()) return;
  if (hooks_.showTextFormat) hooks_.showTextFormat(ReadTextFormat(*richAccEdit_));
}

bool CanvasEditor::StoreEditorText() {
  DocumentSlot* slot = editSlot_;
  if (slot == nullptr || !richAccEdit_ || editTarget_ < 0 || !textChanged_) return false;
  const int n = editTarget_;
  if (n > slot->menu.objectCount) return false;
  const std::string rtf = richtext::GetRichText(*richAccEdit_);
  textChanged_ = false;
  const std::uint32_t backdrop = slot->menu.accessoryBackColour.Colour();
  const int depth = std::clamp(slot->menu.accessoryShadow, 0, kMaxShadowDepth);
  MenuCanvas* canvas = editCanvas_;
  // Rendered from the RTF the file keeps, so the picture is the one any later rendering of
  // the stored text gives. The canvas gets the rendered image with it and shows the new
  // picture without decoding it.
  const auto render = [&](int width, int height) {
    richtext::RenderedText rendered = richtext::RenderRichText(rtf, width, backdrop, depth, height);
    if (canvas != nullptr) canvas->OfferRenderedImage(rendered.picture, std::move(rendered.image));
    return std::move(rendered.picture);
  };
  edit_.Change(
      *slot, Snapshot::WithoutImages,
      [&](core::TZVMenu& menu) {
        const core::AreaRect& area = menu.accessoryArea;
        if (n == 0) {
          menu.defaultMenuText = rtf;
          menu.defaultMenuImage = render(area.width, area.height);
          return;
        }
        core::TZVButton& object = menu.Object(n);
        object.accessoryText = rtf;
        if (object.Is(core::ObjectKind::PlacedText)) {
          object.objectImage = render(object.width, object.height);
        } else {
          object.accessoryImage = render(area.width, area.height);
        }
      },
      n == 0 ? MenuChange{MenuChange::Scope::Fixed, 0} : MenuChange{MenuChange::Scope::Object, n});
  return true;
}

void CanvasEditor::ParkTextEditor(bool toDrawer) {
  // Hidden where it is: a new parent would lay its text out again. Only a page that goes
  // gives the editor back to the drawer.
  for (QWidget* control : {static_cast<QWidget*>(richAccEdit_), toolBar6_.data()}) {
    if (control == nullptr) continue;
    control->hide();
    if (toDrawer) control->setParent(drawer_);
  }
  editTarget_ = -1;
  boxOpen_ = false;
  editCanvas_ = nullptr;
  editSlot_ = nullptr;
  textChanged_ = false;
}

void CanvasEditor::FinishTextEditing() {
  if (!TextEditing() || finishing_) return;
  finishing_ = true;
  DocumentSlot* slot = editSlot_;
  MenuCanvas* canvas = editCanvas_;
  const int n = editTarget_;
  const bool box = boxOpen_;
  // A stored text's object was shown again with its new picture as the change was told.
  const bool stored = StoreEditorText();
  if (toolBar6_) toolBar6_->hide();
  const bool placedText = !box && n >= 1 && n <= slot->menu.objectCount &&
                          slot->menu.Object(n).Is(core::ObjectKind::PlacedText);
  // The editor goes before the pictures show again, so the focus leaves it first.
  const bool hadFocus = richAccEdit_->hasFocus();
  ParkTextEditor(false);
  if (placedText && !stored) canvas->ShowObject(n);
  if (box) {
    canvas->MarkAccessoryForRendering(0);
    canvas->ApplyAccessoryArea();
  }
  if (hadFocus) canvas->Canvas()->setFocus(Qt::OtherFocusReason);
  if (hooks_.enableTextFormatting) hooks_.enableTextFormatting(false);
  if (placedText && slot->selectedObject == n) {
    const core::TZVButton& object = slot->menu.Object(n);
    editRect_ = {object.left, object.top, object.left + object.width, object.top + object.height};
    ShowHandles(true);
  } else if (box) {
    slot->selectedObject = kNothingSelected;
    canvas->HideOutline();
  }
  finishing_ = false;
}

}  // namespace corvale::editor
