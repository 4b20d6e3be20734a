#include "richtext/rtfdocument.h"

#include <QTextBlockFormat>
#include <QTextListFormat>
#include <algorithm>

namespace corvale::richtext {

namespace {

constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxColours = 1024;

QTextListFormat::Style ListStyle(RtfListKind kind) {
  switch (kind) {
    case RtfListKind::Decimal:
      return QTextListFormat::ListDecimal;
    case RtfListKind::LowerLetter:
      return QTextListFormat::ListLowerAlpha;
    case RtfListKind::UpperLetter:
      return QTextListFormat::ListUpperAlpha;
    case RtfListKind::LowerRoman:
      return QTextListFormat::ListLowerRoman;
    case RtfListKind::UpperRoman:
      return QTextListFormat::ListUpperRoman;
    case RtfListKind::Bullet:
    case RtfListKind::None:
      break;
  }
  return QTextListFormat::ListDisc;
}

}  // namespace

void RtfDocumentBuilder::SetDefaultTab(int twips) {
  if (twips <= 0) return;
  QTextOption option = cursor_.document()->defaultTextOption();
  option.setTabStopDistance(std::min(twips, kMaxTabTwips) / kTwipsPerPixel);
  cursor_.document()->setDefaultTextOption(option);
}

void RtfDocumentBuilder::AddFont(int number, const QString& name, int codePage) {
  if (fonts_.size() >= kMaxFonts && !fonts_.contains(number)) return;
  fonts_[number] = Font{name, codePage};
}

QString RtfDocumentBuilder::Decode(int codePage, std::string_view bytes) {
  return decoder_.Decode(codePage > 0 ? codePage : documentCodePage_, bytes);
}

void RtfDocumentBuilder::AddColour(const QColor& colour) {
  if (colours_.size() < kMaxColours) colours_.push_back(colour);
}

void RtfDocumentBuilder::AppendByte(unsigned char byte, const RtfCharState& state) {
  BeginText(state);
  bytes_.push_back(static_cast<char>(byte));
}

void RtfDocumentBuilder::AppendUnit(char16_t unit, const RtfCharState& state) {
  BeginText(state);
  DecodeBytes();
  text_.append(QChar(unit));
}

// Text of another format first goes out with its own format.
void RtfDocumentBuilder::BeginText(const RtfCharState& state) {
  if (blockPending_) {
    Flush();
    cursor_.insertBlock();
    blockPending_ = false;
  }
  if ((!text_.isEmpty() || !bytes_.empty()) && !(textState_ == state)) Flush();
  textState_ = state;
  if (!firstState_) firstState_ = state;
}

int RtfDocumentBuilder::CodePage(const RtfCharState& state) const {
  const auto font = fonts_.find(state.font >= 0 ? state.font : defaultFont_);
  return font != fonts_.end() ? font->second.codePage : 0;
}

// Bytes are decoded together, so that the two bytes of a double-byte character meet.
void RtfDocumentBuilder::DecodeBytes() {
  if (bytes_.empty()) return;
  QString text = Decode(CodePage(textState_), bytes_);
  bytes_.clear();
  // Control characters have no place in a menu text, and a paragraph separator would split the
  // paragraph; bytes below 0x20 never get here, but a code page may still decode to them.
  text.removeIf([](QChar c) { return c.unicode() < 0x20 || c == QChar::ParagraphSeparator; });
  text_.append(text);
}

void RtfDocumentBuilder::Flush() {
  DecodeBytes();
  if (text_.isEmpty()) return;
  cursor_.insertText(text_, Format(textState_));
  text_.clear();
}

void RtfDocumentBuilder::EndParagraph(const RtfParaState& para, const RtfCharState& state) {
  if (blockPending_) {
    Flush();
    cursor_.insertBlock();
  }
  FinishBlock(para, state);
  blockPending_ = true;
}

void RtfDocumentBuilder::Finish(const RtfParaState& para, const RtfCharState& state) {
  if (!blockPending_) FinishBlock(para, state);
  Flush();
}

void RtfDocumentBuilder::FinishBlock(const RtfParaState& para, const RtfCharState& state) {
  Flush();
  // A new block takes the list of the one before it; a paragraph outside lists leaves it first.
  if (QTextList* inherited = cursor_.block().textList();
      inherited != nullptr && para.list == RtfListKind::None) {
    inherited->remove(cursor_.block());
  }
  QTextBlockFormat block;
  block.setAlignment(para.alignment);
  if (!para.tabs.empty()) {
    QList<QTextOption::Tab> tabs;
    for (const RtfTabStop& stop : para.tabs) {
      tabs.append(QTextOption::Tab(stop.twips / kTwipsPerPixel, stop.type));
    }
    block.setTabPositions(tabs);
  }
  cursor_.setBlockFormat(block);
  // The mark of a list item is drawn in the block's character format: that of the item's text,
  // as its first character has it.
  const QTextCharFormat mark =
      Format(para.list != RtfListKind::None ? firstState_.value_or(state) : state);
  if (para.list != RtfListKind::None) {
    MakeListItem(para.list);
  } else {
    list_ = nullptr;
    listKind_ = RtfListKind::None;
  }
  cursor_.setBlockCharFormat(mark);
  firstState_.reset();
}

// Items of one kind that follow each other form one list, so that numbers count on.
void RtfDocumentBuilder::MakeListItem(RtfListKind kind) {
  if (list_ != nullptr && listKind_ == kind) {
    list_->add(cursor_.block());
    return;
  }
  QTextListFormat format;
  format.setStyle(ListStyle(kind));
  format.setIndent(1);
  list_ = cursor_.createList(format);
  listKind_ = kind;
}

QTextCharFormat RtfDocumentBuilder::Format(const RtfCharState& state) const {
  QTextCharFormat format;
  const auto font = fonts_.find(state.font >= 0 ? state.font : defaultFont_);
  if (font != fonts_.end()) format.setFontFamilies(QStringList{font->second.name});
  format.setFontPointSize(state.halfPoints / 2.0);
  format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(state.italic);
  format.setFontUnderline(state.underline);
  format.setFontStrikeOut(state.strike);
  const auto colour = static_cast<std::size_t>(state.colour);
  if (colour < colours_.size() && colours_[colour].isValid()) {
    format.setForeground(colours_[colour]);
  }
  return format;
}

}  // namespace corvale::richtext
