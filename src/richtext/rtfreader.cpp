#include "richtext/rtfreader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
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

enum class Destination { Text, FontTable, ColourTable };

struct GroupState {
  Destination destination = Destination::Text;
  RtfCharState chars;
  Qt::Alignment alignment = Qt::AlignLeft;
  int unicodeSkip = 1;
};

// The font table entry being read.
struct FontEntry {
  int number = -1;
  std::string name;
};

class RtfReader {
 public:
  RtfReader(std::string_view rtf, QTextDocument& document) : lexer_(rtf), document_(document) {}

  void Read() {
    stack_.push_back({});
    for (RtfToken token = lexer_.Next(); token.kind != RtfTokenKind::End; token = lexer_.Next()) {
      Handle(token);
    }
    document_.Finish(State().alignment, State().chars);
  }

 private:
  GroupState& State() { return stack_.back(); }

  // Inside a group within the document's outermost one: such groups may be dropped whole; the
  // outermost is never dropped, so a stray destination word cannot empty the document.
  bool InInnerGroup() const { return stack_.size() > 2 && overflowDepth_ == 0; }

  void Handle(const RtfToken& token) {
    switch (token.kind) {
      case RtfTokenKind::GroupStart:
        pendingSkip_ = 0;
        if (stack_.size() >= kMaxGroupDepth) {
          ++overflowDepth_;
        } else {
          stack_.push_back(State());
        }
        break;
      case RtfTokenKind::GroupEnd:
        pendingSkip_ = 0;
        if (overflowDepth_ > 0) {
          --overflowDepth_;
        } else if (stack_.size() > 2) {
          if (State().destination == Destination::FontTable) CommitFont();
          stack_.pop_back();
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
        } else if (byte >= 0x20 && font_.name.size() < kMaxFontNameBytes) {
          font_.name.push_back(static_cast<char>(byte));
        }
        break;
      case Destination::ColourTable:
        if (byte == ';') CommitColour();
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
          document_.EndParagraph(State().alignment, State().chars);
        break;
      case '\t':
        AppendText(u'\t');
        break;
      case '*':
        // An ignorable destination: this reader knows none of them.
        if (InInnerGroup()) SkipGroup();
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
        state.alignment = Qt::AlignLeft;
        break;
      case RtfWord::AlignLeft:
        state.alignment = Qt::AlignLeft;
        break;
      case RtfWord::AlignCentre:
        state.alignment = Qt::AlignHCenter;
        break;
      case RtfWord::AlignRight:
        state.alignment = Qt::AlignRight;
        break;
      case RtfWord::AlignJustify:
        state.alignment = Qt::AlignJustify;
        break;
      case RtfWord::Paragraph:
        if (state.destination == Destination::Text)
          document_.EndParagraph(State().alignment, State().chars);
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
    }
  }

  // Drops the rest of the current group, matching nested braces.
  void SkipGroup() {
    int depth = 1;
    for (RtfToken token = lexer_.Next(); token.kind != RtfTokenKind::End; token = lexer_.Next()) {
      if (token.kind == RtfTokenKind::GroupStart) ++depth;
      if (token.kind == RtfTokenKind::GroupEnd && --depth == 0) break;
    }
    stack_.pop_back();
    pendingSkip_ = 0;
  }

  // Characters that control words stand for count only in the text.
  void AppendText(char16_t unit) {
    if (State().destination == Destination::Text) document_.AppendUnit(unit, State().chars);
  }

  // --- Tables --------------------------------------------------------------------------------

  void CommitFont() {
    std::string name = std::move(font_.name);
    font_.name.clear();
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    if (font_.number < 0 || first == std::string::npos) return;
    document_.AddFont(font_.number,
                      DecodeCp1252(std::string_view(name).substr(first, last - first + 1)));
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
  FontEntry font_;
  ColourEntry colour_;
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
  if (LooksLikeRtf(rtf)) {
    RtfReader(rtf, document).Read();
  } else {
    ReadPlainText(rtf, document);
  }
  document.setUndoRedoEnabled(undo);
}

}  // namespace corvale::richtext
