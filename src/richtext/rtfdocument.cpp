#include "richtext/rtfdocument.h"

#include <QTextBlockFormat>

#include "richtext/codepage.h"

namespace corvale::richtext {

namespace {

constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxColours = 1024;

}  // namespace

void RtfDocumentBuilder::AddFont(int number, const QString& name) {
  if (fonts_.size() >= kMaxFonts && !fonts_.contains(number)) return;
  fonts_[number] = name;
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
}

void RtfDocumentBuilder::DecodeBytes() {
  if (bytes_.empty()) return;
  text_.append(DecodeCp1252(bytes_));
  bytes_.clear();
}

void RtfDocumentBuilder::Flush() {
  DecodeBytes();
  if (text_.isEmpty()) return;
  cursor_.insertText(text_, Format(textState_));
  text_.clear();
}

void RtfDocumentBuilder::EndParagraph(Qt::Alignment alignment, const RtfCharState& state) {
  if (blockPending_) {
    Flush();
    cursor_.insertBlock();
  }
  FinishBlock(alignment, state);
  blockPending_ = true;
}

void RtfDocumentBuilder::Finish(Qt::Alignment alignment, const RtfCharState& state) {
  if (!blockPending_) FinishBlock(alignment, state);
  Flush();
}

void RtfDocumentBuilder::FinishBlock(Qt::Alignment alignment, const RtfCharState& state) {
  Flush();
  QTextBlockFormat block;
  block.setAlignment(alignment);
  cursor_.setBlockFormat(block);
  cursor_.setBlockCharFormat(Format(state));
}

QTextCharFormat RtfDocumentBuilder::Format(const RtfCharState& state) const {
  QTextCharFormat format;
  const auto font = fonts_.find(state.font >= 0 ? state.font : defaultFont_);
  if (font != fonts_.end()) format.setFontFamilies(QStringList{font->second});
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
