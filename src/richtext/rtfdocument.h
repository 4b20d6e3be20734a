#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <map>
#include <string>
#include <vector>

// The document side of the RTF reader: text runs, paragraphs and the font and colour tables
// that give runs their format.
namespace corvale::richtext {

// The character properties of RTF in effect at a point of the text.
struct RtfCharState {
  int font = -1;  // -1: the document's default font (\deff)
  int halfPoints = 24;
  int colour = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool operator==(const RtfCharState&) const = default;
};

class RtfDocumentBuilder {
 public:
  // Starts at the beginning of the (cleared) document.
  explicit RtfDocumentBuilder(QTextDocument& document) : cursor_(&document) {}

  void SetDefaultFont(int number) { defaultFont_ = number; }
  // Later entries of a number replace earlier ones; beyond the table limits entries are dropped.
  void AddFont(int number, const QString& name);
  // An invalid colour is the automatic colour.
  void AddColour(const QColor& colour);

  // A byte of Windows-1252 text, or one UTF-16 unit, in the given format.
  void AppendByte(unsigned char byte, const RtfCharState& state);
  void AppendUnit(char16_t unit, const RtfCharState& state);
  // Ends the paragraph; it takes the alignment in effect at its end, and its mark the
  // character format then in effect, which sets the height of an empty line.
  void EndParagraph(Qt::Alignment alignment, const RtfCharState& state);
  // Ends the document: a last paragraph that has anything in it is ended as by \par, while a
  // \par right before the end only closes the paragraph it follows.
  void Finish(Qt::Alignment alignment, const RtfCharState& state);

 private:
  void BeginText(const RtfCharState& state);
  void DecodeBytes();
  void Flush();
  void FinishBlock(Qt::Alignment alignment, const RtfCharState& state);
  QTextCharFormat Format(const RtfCharState& state) const;

  QTextCursor cursor_;
  std::map<int, QString> fonts_;
  int defaultFont_ = 0;
  std::vector<QColor> colours_;

  RtfCharState textState_;
  std::string bytes_;  // Windows-1252 bytes not yet decoded
  QString text_;       // text not yet inserted, all in textState_
  bool blockPending_ = false;
};

}  // namespace corvale::richtext
