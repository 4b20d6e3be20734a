#include "richtext/rtfreader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "richtext/codepage.h"
#include "richtext/fonts.h"
#include "richtext/rtfdocument.h"
#include "richtext/rtflexer.h"
#include "richtext/rtfwords.h"

namespace corvale::richtext {

namespace {

// Deeper groups are still matched brace for brace but share their parent's state.
constexpr std::size_t kMaxGroupDepth = 128;
constexpr std::size_t kMaxFontNameBytes = 256;
constexpr int kMaxUnicodeSkip = 16;
constexpr std::size_t kMaxTabStops = 64;
constexpr std::size_t kMaxLists = 256;
constexpr std::size_t kMaxListLevels = 9;

enum class Destination { Text, FontTable, ColourTable, Numbering, ListTable, ListOverrideTable };

// A paragraph's list marks as they are read: the rich edit form (\pn) or Word's (\ls, \ilvl).
struct ListMarks {
  RtfListKind numbering = RtfListKind::None;  // from \pn
  int override = -1;                          // \lsN
  int level = 0;                              // \ilvlN
  bool operator==(const ListMarks&) const = default;
};

struct GroupState {
  Destination destination = Destination::Text;
  RtfCharState chars;
  RtfParaState para;
  ListMarks list;
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
  int unicodeSkip = 1;
  bool unicodeTwin = false;  // the \ud group of an \upr; not inherited
};

// The font table entry being read.
struct FontEntry {
  int number = -1;
  int charset = -1;
  int codePage = 0;
  std::string bytes;  // of the name, not yet decoded
  QString name;       // decoded, and characters given as \uN
};

// A \pn group being read.
struct NumberingEntry {
  bool bullet = false;
  bool body = false;
  RtfListKind style = RtfListKind::None;
};

// Word's list table: each list's levels, by list id; the overrides name the lists.
struct ListDefinition {
  int id = 0;
  std::vector<int> levelFormats;  // \levelnfc of each level
};

RtfListKind KindOfStyleCharacter(char16_t c) {
  switch (c) {
    case u'1':
      return RtfListKind::Decimal;
    case u'a':
      return RtfListKind::LowerLetter;
    case u'A':
      return RtfListKind::UpperLetter;
    case u'i':
      return RtfListKind::LowerRoman;
    case u'I':
      return RtfListKind::UpperRoman;
    default:
      return RtfListKind::Bullet;
  }
}

// Word's number formats (\levelnfc): 23 is the bullet, 255 no marker at all.
RtfListKind KindOfLevelFormat(int format) {
  switch (format) {
    case 0:
      return RtfListKind::Decimal;
    case 1:
      return RtfListKind::UpperRoman;
    case 2:
      return RtfListKind::LowerRoman;
    case 3:
      return RtfListKind::UpperLetter;
    case 4:
      return RtfListKind::LowerLetter;
    case 255:
      return RtfListKind::None;
    default:
      return RtfListKind::Bullet;
  }
}

// Destinations this reader reads even when marked ignorable (\*).
bool IsReadDestination(RtfWord word) {
  switch (word) {
    case RtfWord::FontTable:
    case RtfWord::ColourTable:
    case RtfWord::Numbering:
    case RtfWord::ListTable:
    case RtfWord::ListOverrideTable:
    case RtfWord::UnicodeGroup:
    case RtfWord::UnicodeTwin:
      return true;
    default:
      return false;
  }
}

class RtfReader {
 public:
  RtfReader(std::string_view rtf, QTextDocument& document) : lexer_(rtf), document_(document) {}

  void Read() {
    stack_.push_back({});
    for (RtfToken token = lexer_.Next(); token.kind != RtfTokenKind::End; token = lexer_.Next()) {
      Handle(token);
    }
    document_.Finish(Paragraph(), State().chars);
  }

 private:
  GroupState& State() { return stack_.back(); }

  // Inside a group within the document's outermost one: such groups may be dropped whole; the
  // outermost is never dropped, so a stray destination word cannot empty the document.
  bool InInnerGroup() const { return stack_.size() > 2 && overflowDepth_ == 0; }

  // The paragraph properties in effect, its list marks resolved.
  RtfParaState Paragraph() {
    RtfParaState para = State().para;
    const ListMarks& marks = State().list;
    if (marks.numbering != RtfListKind::None) {
      para.list = marks.numbering;
    } else if (marks.override >= 0) {
      para.list = WordListKind(marks.override, marks.level);
    }
    return para;
  }

  RtfListKind WordListKind(int override, int level) const {
    const auto named = listOverrides_.find(override);
    // A list item whose list is not in the tables shows a bullet.
    if (named == listOverrides_.end()) return RtfListKind::Bullet;
    for (const ListDefinition& list : lists_) {
      if (list.id != named->second) continue;
      const auto index = static_cast<std::size_t>(std::max(0, level));
      if (index < list.levelFormats.size()) return KindOfLevelFormat(list.levelFormats[index]);
    }
    return RtfListKind::Bullet;
  }

  void OpenGroup() {
    pendingSkip_ = 0;
    if (stack_.size() >= kMaxGroupDepth) {
      ++overflowDepth_;
    } else {
      stack_.push_back(State());
      State().unicodeTwin = false;
    }
  }

  void Handle(const RtfToken& token) {
    if (ignorable_) {
      // The word after \* names a destination; one this reader does not read is dropped whole.
      ignorable_ = false;
      const bool read = token.kind == RtfTokenKind::ControlWord &&
                        IsReadDestination(LookUpRtfWord(token.word).word);
      if (!read && InInnerGroup()) {
        if (token.kind == RtfTokenKind::GroupEnd) {
          stack_.pop_back();
          pendingSkip_ = 0;
        } else {
          SkipGroup(token.kind == RtfTokenKind::GroupStart ? 2 : 1);
        }
        return;
      }
    }
    switch (token.kind) {
      case RtfTokenKind::GroupStart:
        OpenGroup();
        break;
      case RtfTokenKind::GroupEnd:
        pendingSkip_ = 0;
        if (overflowDepth_ > 0) {
          --overflowDepth_;
        } else if (stack_.size() > 2) {
          CloseGroup();
        }
        // The outermost group stays: its state ends the last paragraph, and after a closing
        // brace too many (damage) the reading goes on in it.
        break;
      case RtfTokenKind::Text:
        HandleText(token.word);
        break;
      case RtfTokenKind::HexByte:
        if (ConsumeSkip()) break;
        HandleByte(token.symbol);
        break;
      case RtfTokenKind::ControlSymbol:
        if (ConsumeSkip()) break;
        HandleSymbol(token.symbol);
        break;
      case RtfTokenKind::ControlWord:
        HandleWord(token);
        break;
      case RtfTokenKind::End:
        break;
    }
  }

  void CloseGroup() {
    const GroupState closed = State();
    stack_.pop_back();
    // After the Unicode text, the rest of the \upr group is its ANSI twin.
    if (closed.unicodeTwin) {
      if (InInnerGroup()) SkipGroup();
      return;
    }
    if (closed.destination == Destination::FontTable) CommitFont();
    // A \pn group marks the paragraph it stands in.
    if (closed.destination == Destination::Numbering && State().destination == Destination::Text) {
      State().list.numbering = numbering_.bullet                       ? RtfListKind::Bullet
                               : numbering_.style != RtfListKind::None ? numbering_.style
                               : numbering_.body                       ? RtfListKind::Decimal
                                                                       : RtfListKind::None;
      State().list.override = -1;
    }
  }

  // Characters after \uN that stand in for it in readers without Unicode.
  bool ConsumeSkip() {
    if (pendingSkip_ == 0) return false;
    --pendingSkip_;
    return true;
  }

  void HandleText(std::string_view text) {
    const auto skipped = std::min<std::size_t>(static_cast<std::size_t>(pendingSkip_), text.size());
    pendingSkip_ -= static_cast<int>(skipped);
    for (const char c : text.substr(skipped)) HandleByte(static_cast<unsigned char>(c));
  }

  void HandleByte(unsigned char byte) {
    switch (State().destination) {
      case Destination::Text:
        if (byte == '\t') {
          document_.AppendUnit(u'\t', State().chars);
        } else if (byte >= 0x20) {
          document_.AppendByte(byte, State().chars);
        }
        break;
      case Destination::FontTable:
        if (byte == ';') {
          CommitFont();
        } else if (byte >= 0x20 && FontNameLength() < kMaxFontNameBytes) {
          font_.bytes.push_back(static_cast<char>(byte));
        }
        break;
      case Destination::ColourTable:
        if (byte == ';') CommitColour();
        break;
      case Destination::Numbering:
      case Destination::ListTable:
      case Destination::ListOverrideTable:
        break;
    }
  }

  void HandleSymbol(unsigned char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        HandleByte(symbol);
        break;
      case '~':
        AppendText(u'\u00A0');
        break;
      case '_':
        AppendText(u'\u2011');
        break;
      case '\n':
        if (State().destination == Destination::Text)
          document_.EndParagraph(Paragraph(), State().chars);
        break;
      case '\t':
        AppendText(u'\t');
        break;
      case '*':
        ignorable_ = true;
        break;
      default:  // optional hyphens and the rest show nothing
        break;
    }
  }

  void HandleWord(const RtfToken& token) {
    const RtfWordMeaning meaning = LookUpRtfWord(token.word);
    if (meaning.word == RtfWord::Unicode) {
      if (ConsumeSkip()) return;
      if (token.hasParameter) {
        // RTF writes units above 32767 as negative numbers.
        const int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
        // Control characters have no place in a menu text; a tab is written as \tab.
        if ((unit >= 0x20 || unit == '\t') && unit <= 0xFFFF) {
          AppendText(static_cast<char16_t>(unit));
        }
      }
      pendingSkip_ = State().unicodeSkip;
      return;
    }
    if (ConsumeSkip()) return;
    const int value = token.parameter;
    const bool on = !token.hasParameter || value != 0;
    GroupState& state = State();
    switch (meaning.word) {
      case RtfWord::Unknown:
      case RtfWord::Unicode:
        break;
      case RtfWord::SkipDestination:
        if (InInnerGroup()) SkipGroup();
        break;
      case RtfWord::FontTable:
        state.destination = Destination::FontTable;
        font_ = {};
        break;
      case RtfWord::ColourTable:
        state.destination = Destination::ColourTable;
        colour_ = {};
        break;
      case RtfWord::DefaultFont:
        if (token.hasParameter) document_.SetDefaultFont(value);
        break;
      case RtfWord::UnicodeSkip:
        if (token.hasParameter) state.unicodeSkip = std::clamp(value, 0, kMaxUnicodeSkip);
        break;
      case RtfWord::Plain:
        state.chars = RtfCharState{};
        break;
      case RtfWord::Bold:
        state.chars.bold = on;
        break;
      case RtfWord::Italic:
        state.chars.italic = on;
        break;
      case RtfWord::Underline:
        state.chars.underline = on;
        break;
      case RtfWord::UnderlineNone:
        state.chars.underline = false;
        break;
      case RtfWord::Strike:
        state.chars.strike = on;
        break;
      case RtfWord::Font:
        if (!token.hasParameter) break;
        if (state.destination == Destination::FontTable) {
          CommitFont();
          font_.number = value;
        } else {
          state.chars.font = value;
        }
        break;
      case RtfWord::FontSize:
        if (token.hasParameter) {
          state.chars.halfPoints = std::clamp(value, kMinHalfPoints, kMaxHalfPoints);
        }
        break;
      case RtfWord::Colour:
        if (token.hasParameter) state.chars.colour = std::max(0, value);
        break;
      case RtfWord::Red:
      case RtfWord::Green:
      case RtfWord::Blue:
        if (state.destination == Destination::ColourTable) SetColourPart(meaning.word, value);
        break;
      case RtfWord::ParagraphDefault:
        state.para = {};
        state.list = {};
        state.nextTabType = QTextOption::LeftTab;
        break;
      case RtfWord::AlignLeft:
        state.para.alignment = Qt::AlignLeft;
        break;
      case RtfWord::AlignCentre:
        state.para.alignment = Qt::AlignHCenter;
        break;
      case RtfWord::AlignRight:
        state.para.alignment = Qt::AlignRight;
        break;
      case RtfWord::AlignJustify:
        state.para.alignment = Qt::AlignJustify;
        break;
      case RtfWord::Paragraph:
        if (state.destination == Destination::Text)
          document_.EndParagraph(Paragraph(), State().chars);
        break;
      case RtfWord::Line:
        AppendText(u'\u2028');
        break;
      case RtfWord::Tab:
        AppendText(u'\t');
        break;
      case RtfWord::Character:
        AppendText(meaning.character);
        break;
      case RtfWord::CharsetAnsi:
        document_.SetDocumentCodePage(kWindows1252);
        break;
      case RtfWord::CharsetMac:
        macDocument_ = true;
        document_.SetDocumentCodePage(kMacRoman);
        break;
      case RtfWord::CharsetPc:
        document_.SetDocumentCodePage(437);
        break;
      case RtfWord::CharsetPca:
        document_.SetDocumentCodePage(850);
        break;
      case RtfWord::AnsiCodePage:
        if (token.hasParameter && value > 0) document_.SetDocumentCodePage(value);
        break;
      case RtfWord::FontCharset:
        if (token.hasParameter && state.destination == Destination::FontTable)
          font_.charset = value;
        break;
      case RtfWord::FontCodePage:
        if (token.hasParameter && value > 0 && state.destination == Destination::FontTable) {
          font_.codePage = value;
        }
        break;
      case RtfWord::UnicodeGroup:
        ReadUnicodeTwin();
        break;
      case RtfWord::UnicodeTwin:
        break;  // its text is read as any other
      case RtfWord::DefaultTab:
        if (token.hasParameter) document_.SetDefaultTab(value);
        break;
      case RtfWord::TabRight:
        state.nextTabType = QTextOption::RightTab;
        break;
      case RtfWord::TabCentre:
        state.nextTabType = QTextOption::CenterTab;
        break;
      case RtfWord::TabDecimal:
        state.nextTabType = QTextOption::DelimiterTab;
        break;
      case RtfWord::TabBar:  // a vertical line, not a stop
        state.nextTabType = QTextOption::LeftTab;
        break;
      case RtfWord::TabPosition:
        if (token.hasParameter) AddTabStop(state, value);
        state.nextTabType = QTextOption::LeftTab;
        break;
      case RtfWord::Numbering:
        state.destination = Destination::Numbering;
        numbering_ = {};
        break;
      case RtfWord::NumberingBullet:
        if (state.destination == Destination::Numbering) numbering_.bullet = true;
        break;
      case RtfWord::NumberingBody:
        if (state.destination == Destination::Numbering) numbering_.body = true;
        break;
      case RtfWord::NumberingStyle:
        if (state.destination == Destination::Numbering) {
          numbering_.style = KindOfStyleCharacter(meaning.character);
        }
        break;
      case RtfWord::ListTable:
        state.destination = Destination::ListTable;
        break;
      case RtfWord::ListOverrideTable:
        state.destination = Destination::ListOverrideTable;
        break;
      case RtfWord::List:
        if (state.destination == Destination::ListTable && lists_.size() < kMaxLists) {
          lists_.emplace_back();
        }
        break;
      case RtfWord::ListLevel:
        if (state.destination == Destination::ListTable && !lists_.empty() &&
            lists_.back().levelFormats.size() < kMaxListLevels) {
          lists_.back().levelFormats.push_back(0);
        }
        break;
      case RtfWord::LevelFormat:
        if (state.destination == Destination::ListTable && !lists_.empty() &&
            !lists_.back().levelFormats.empty() && token.hasParameter) {
          lists_.back().levelFormats.back() = value;
        }
        break;
      case RtfWord::ListId:
        if (!token.hasParameter) break;
        if (state.destination == Destination::ListTable && !lists_.empty()) {
          lists_.back().id = value;
        } else if (state.destination == Destination::ListOverrideTable) {
          overrideListId_ = value;
        }
        break;
      case RtfWord::ListOverride:
        overrideListId_ = 0;
        break;
      case RtfWord::ListNumber:
        if (!token.hasParameter) break;
        if (state.destination == Destination::ListOverrideTable) {
          if (listOverrides_.size() < kMaxLists) listOverrides_[value] = overrideListId_;
        } else if (state.destination == Destination::Text) {
          state.list.override = value;
          state.list.numbering = RtfListKind::None;
        }
        break;
      case RtfWord::ListItemLevel:
        if (token.hasParameter) state.list.level = value;
        break;
    }
  }

  // Stops are kept in order of position; a stop given twice keeps its last kind.
  static void AddTabStop(GroupState& state, int twips) {
    if (twips < 0 || twips > kMaxTabTwips) return;
    auto& tabs = state.para.tabs;
    const auto at = std::lower_bound(tabs.begin(), tabs.end(), twips,
                                     [](const RtfTabStop& stop, int t) { return stop.twips < t; });
    if (at != tabs.end() && at->twips == twips) {
      at->type = state.nextTabType;
    } else if (tabs.size() < kMaxTabStops) {
      tabs.insert(at, RtfTabStop{twips, state.nextTabType});
    }
  }

  // {\upr{ANSI text}{\*\ud{Unicode text}}}: the Unicode text when there is one, else the ANSI
  // text. The ANSI part is passed over and reading goes on inside the \ud group.
  void ReadUnicodeTwin() {
    if (!InInnerGroup() || stack_.size() >= kMaxGroupDepth) return;
    RtfLexer ahead = lexer_;
    if (!AdvanceToTwin(ahead)) return;  // no Unicode text: the ANSI text is read as it comes
    AdvanceToTwin(lexer_);
    OpenGroup();  // the group of \ud
    State().unicodeTwin = true;
    ignorable_ = false;
  }

  // Moves the lexer onto the \ud word of the current group's direct subgroup; false when the
  // group ends without one. The subgroup's opening brace is consumed.
  static bool AdvanceToTwin(RtfLexer& lexer) {
    int depth = 0;
    for (RtfToken token = lexer.Next(); token.kind != RtfTokenKind::End; token = lexer.Next()) {
      if (token.kind == RtfTokenKind::GroupStart) {
        ++depth;
      } else if (token.kind == RtfTokenKind::GroupEnd) {
        if (--depth < 0) return false;
      } else if (token.kind == RtfTokenKind::ControlWord && depth == 1 && token.word == "ud") {
        return true;
      }
    }
    return false;
  }

  // Drops the rest of the current group (and of as many groups as depth says it is in),
  // matching nested braces.
  void SkipGroup(int depth = 1) {
    for (RtfToken token = lexer_.Next(); token.kind != RtfTokenKind::End; token = lexer_.Next()) {
      if (token.kind == RtfTokenKind::GroupStart) ++depth;
      if (token.kind == RtfTokenKind::GroupEnd && --depth == 0) break;
    }
    stack_.pop_back();
    pendingSkip_ = 0;
  }

  // Characters that control words stand for count only in the text and in font names.
  void AppendText(char16_t unit) {
    if (State().destination == Destination::Text) {
      document_.AppendUnit(unit, State().chars);
    } else if (State().destination == Destination::FontTable &&
               FontNameLength() < kMaxFontNameBytes) {
      DecodeFontBytes();
      font_.name.append(QChar(unit));
    }
  }

  // --- Tables --------------------------------------------------------------------------------

  std::size_t FontNameLength() const {
    return font_.bytes.size() + static_cast<std::size_t>(font_.name.size());
  }

  int FontCodePage() const {
    return font_.codePage > 0 ? font_.codePage : CodePageOfCharset(font_.charset, macDocument_);
  }

  // The name is in the font's own code page, as its text is.
  void DecodeFontBytes() {
    if (font_.bytes.empty()) return;
    font_.name.append(document_.Decode(FontCodePage(), font_.bytes));
    font_.bytes.clear();
  }

  void CommitFont() {
    DecodeFontBytes();
    const QString name = font_.name.trimmed();
    const int codePage = FontCodePage();
    font_.name.clear();
    font_.charset = -1;
    font_.codePage = 0;
    if (font_.number < 0 || name.isEmpty()) return;
    document_.AddFont(font_.number, name, codePage);
  }

  struct ColourEntry {
    int red = 0, green = 0, blue = 0;
    bool given = false;
  };

  void SetColourPart(RtfWord part, int value) {
    const int clamped = std::clamp(value, 0, 255);
    if (part == RtfWord::Red) colour_.red = clamped;
    if (part == RtfWord::Green) colour_.green = clamped;
    if (part == RtfWord::Blue) colour_.blue = clamped;
    colour_.given = true;
  }

  // An entry without components is the automatic colour (the table's usual first entry).
  void CommitColour() {
    document_.AddColour(colour_.given ? QColor(colour_.red, colour_.green, colour_.blue)
                                      : QColor());
    colour_ = {};
  }

  RtfLexer lexer_;
  RtfDocumentBuilder document_;
  std::vector<GroupState> stack_;
  std::size_t overflowDepth_ = 0;
  int pendingSkip_ = 0;
  bool ignorable_ = false;  // the last token was \*
  bool macDocument_ = false;
  FontEntry font_;
  ColourEntry colour_;
  NumberingEntry numbering_;
  std::vector<ListDefinition> lists_;
  std::map<int, int> listOverrides_;  // \ls number -> list id
  int overrideListId_ = 0;
};

bool LooksLikeRtf(std::string_view input) {
  const auto start = input.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && input.substr(start).starts_with("{\\rtf");
}

// Plain text: each line a paragraph in the default format.
void ReadPlainText(std::string_view text, QTextDocument& document) {
  QTextCursor cursor(&document);
  QTextCharFormat format;
  format.setFontPointSize(kDefaultPointSize);
  cursor.setBlockCharFormat(format);
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      cursor.insertText(DecodeCp1252(line), format);
      cursor.insertBlock(QTextBlockFormat(), format);
      line.clear();
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
      line.push_back(c);
    }
  }
  cursor.insertText(DecodeCp1252(line), format);
}

}  // namespace

void ReadRtf(std::string_view rtf, QTextDocument& document) {
  InstallFontSubstitutions();
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  document.clear();
  // Tab stops every half inch unless the RTF says otherwise, as in a rich edit control.
  QTextOption option = document.defaultTextOption();
  option.setTabStopDistance(kDefaultTabTwips / kTwipsPerPixel);
  document.setDefaultTextOption(option);
  if (LooksLikeRtf(rtf)) {
    RtfReader(rtf, document).Read();
  } else {
    ReadPlainText(rtf, document);
  }
  document.setUndoRedoEnabled(undo);
}

}  // namespace corvale::richtext
