#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextOption>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/codepage.h"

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

// A tab stop of a paragraph, in twips from the left margin.
struct RtfTabStop {
  int twips = 0;
  QTextOption::TabType type = QTextOption::LeftTab;
  bool operator==(const RtfTabStop&) const = default;
};

// How a paragraph is marked as an item of a list.
enum class RtfListKind { None, Bullet, Decimal, LowerLetter, UpperLetter, LowerRoman, UpperRoman };

// The paragraph properties of RTF in effect at a point of the text.
struct RtfParaState {
  Qt::Alignment alignment = Qt::AlignLeft;
  std::vector<RtfTabStop> tabs;  // ascending, no position twice
  RtfListKind list = RtfListKind::None;
  bool operator==(const RtfParaState&) const = default;
};

// Twips (1/1440 inch) and the 96-dpi pixels the text is laid out in.
inline constexpr double kTwipsPerPixel = 15.0;
// A rich edit control's tab stops when the RTF names none: every half inch.
inline constexpr int kDefaultTabTwips = 720;
// Tab distances and stops a page can hold: up to 22 inches.
inline constexpr int kMaxTabTwips = 31680;

class RtfDocumentBuilder {
 public:
  // Starts at the beginning of the (cleared) document.
  explicit RtfDocumentBuilder(QTextDocument& document) : cursor_(&document) {}

  void SetDefaultFont(int number) { defaultFont_ = number; }
  // The code page of text whose font names none (\ansicpg, \mac, ...).
  void SetDocumentCodePage(int codePage) { documentCodePage_ = codePage; }
  int DocumentCodePage() const { return documentCodePage_; }
  // The distance of the tab stops after the paragraph's own (\deftab).
  void SetDefaultTab(int twips);
  // Later entries of a number replace earlier ones; beyond the table limits entries are dropped.
  // A code page of 0 is the document's.
  void AddFont(int number, const QString& name, int codePage);
  // Bytes of the code page (0: the document's) as text.
  QString Decode(int codePage, std::string_view bytes);
  // An invalid colour is the automatic colour.
  void AddColour(const QColor& colour);

  // A byte of text in the code page of the format's font, or one UTF-16 unit, in the format.
  void AppendByte(unsigned char byte, const RtfCharState& state);
  void AppendUnit(char16_t unit, const RtfCharState& state);
  // Ends the paragraph; it takes the alignment in effect at its end, and its mark the
  // character format then in effect, which sets the height of an empty line.
  void EndParagraph(const RtfParaState& para, const RtfCharState& state);
  // Ends the document: a last paragraph that has anything in it is ended as by \par, while a
  // \par right before the end only closes the paragraph it follows.
  void Finish(const RtfParaState& para, const RtfCharState& state);

 private:
  void BeginText(const RtfCharState& state);
  void DecodeBytes();
  void Flush();
  void FinishBlock(const RtfParaState& para, const RtfCharState& state);
  void MakeListItem(RtfListKind kind);
  int CodePage(const RtfCharState& state) const;
  QTextCharFormat Format(const RtfCharState& state) const;

  struct Font {
    QString name;
    int codePage = 0;
  };

  QTextCursor cursor_;
  CodePageDecoder decoder_;
  std::map<int, Font> fonts_;
  int defaultFont_ = 0;
  int documentCodePage_ = kWindows1252;
  std::vector<QColor> colours_;

  RtfCharState textState_;
  std::string bytes_;  // bytes not yet decoded, all in textState_'s code page
  QString text_;       // text not yet inserted, all in textState_
  bool blockPending_ = false;
  // The format of the paragraph's first text: its list marker is drawn in that colour.
  std::optional<RtfCharState> firstState_;
  QTextList* list_ = nullptr;  // the list the previous paragraph belongs to
  RtfListKind listKind_ = RtfListKind::None;
};

}  // namespace corvale::richtext
