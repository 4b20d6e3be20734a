/*
 * Writes a QTextDocument as rich edit style RTF in two passes over its blocks. CollectTables runs
 * each run's format through Run only to fill fonts_ and colours_ in order of first use, adding
 * Symbol last when any paragraph is bulleted. Write then emits the header and both tables, and
 * WriteBody emits the paragraphs; there, Run meets the same formats again and finds only entries
 * already collected. SwitchTo keeps current_ and started_, so each run writes just the character
 * words that differ from the run before, even across paragraphs.
 */
#include "richtext/rtfwriter.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "richtext/codepage.h"
#include "richtext/rtfdocument.h"
#include "richtext/rtfreader.h"

namespace corvale::richtext {

namespace {

const QString kSymbolFont = QStringLiteral("Symbol");

// Character formatting as it is written. font is an index into fonts_. colour is an index into the
// colour table, where 0 is its automatic entry. halfPoints is the unit of \fs, so the default of
// 24 means 12 points.
struct RunFormat {
  int font = 0;
  int halfPoints = 24;
  int colour = 0;  // 0: automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
};

// What a paragraph's \pard starts afresh: alignment, tab stops and list marker.
struct ParaFormat {
  Qt::Alignment alignment = Qt::AlignLeft;
  QList<QTextOption::Tab> tabs;
  bool bullet = false;
  int numbering = 0;  // QTextListFormat::Style of a numbered list, 0 for none
  bool operator==(const ParaFormat&) const = default;
};

bool IsBulletStyle(QTextListFormat::Style style) {
  return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
         style == QTextListFormat::ListSquare;
}

const char* NumberingWord(int style) {
  switch (style) {
    case QTextListFormat::ListLowerAlpha:
      return "\\pnlcltr";
    case QTextListFormat::ListUpperAlpha:
      return "\\pnucltr";
    case QTextListFormat::ListLowerRoman:
      return "\\pnlcrm";
    case QTextListFormat::ListUpperRoman:
      return "\\pnucrm";
    default:
      return "\\pndec";
  }
}

int Twips(qreal pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

class RtfWriter {
 public:
  explicit RtfWriter(const QTextDocument& document) : document_(document) {}

  std::string Write() {
    CollectTables();
    // \deff0 makes the first collected font, the one the first text uses, the default;
    // \ansicpg1252 matches the Windows-1252 bytes that AppendText writes.
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      // Symbol's bytes are glyph numbers, not characters of a code page.
      out_ += "{\\f" + std::to_string(i) +
              (fonts_[i] == kSymbolFont ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
      AppendText(fonts_[i], false);
      out_ += ";}";
    }
    // The lone ; is the automatic colour 0, which is why ColourIndex counts from 1.
    out_ += "}\r\n{\\colortbl ;";
    for (const QColor& colour : colours_) {
      out_ += "\\red" + std::to_string(colour.red()) + "\\green" + std::to_string(colour.green()) +
              "\\blue" + std::to_string(colour.blue()) + ";";
    }
    out_ += "}\r\n\\viewkind4\\uc1";
    // Tab stops every half inch need no word: rich edit controls place them so.
    const int defaultTab = Twips(document_.defaultTextOption().tabStopDistance());
    if (defaultTab > 0 && defaultTab != kDefaultTabTwips) {
      out_ += "\\deftab" + std::to_string(defaultTab);
    }
    WriteBody();
    out_ += "}\r\n";
    return std::move(out_);
  }

 private:
  QString Family(const QTextCharFormat& format) const {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return QString::fromLatin1(kDefaultFontFamily);
  }

  // A linear search; an unseen value is appended, so indexes grow in order of first use and never
  // change.
  int Index(std::vector<QString>& list, const QString& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) return static_cast<int>(found - list.begin());
    list.push_back(value);
    return static_cast<int>(list.size()) - 1;
  }

  int ColourIndex(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush) ||
        format.foreground().style() == Qt::NoBrush) {
      return 0;
    }
    const QColor colour = format.foreground().color().toRgb();
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    const auto found = std::find(colours_.begin(), colours_.end(), opaque);
    if (found != colours_.end()) return static_cast<int>(found - colours_.begin()) + 1;
    colours_.push_back(opaque);
    // Alpha was dropped above, so colours that differ only in transparency share one entry. The
    // result is 1-based: the first colour seen gives 1, written as \cf1.
    return static_cast<int>(colours_.size());
  }

  RunFormat Run(const QTextCharFormat& format) {
    RunFormat run;
    run.font = Index(fonts_, Family(format));
    double points = format.fontPointSize();
    // fontPointSize is 0 when no size is set, which gives 12 points, or 24 half points. Likewise,
    // 10.5 gives 21, and 2000 points (4000 half points) is clamped to 3276.
    if (points <= 0) points = kDefaultPointSize;
    run.halfPoints =
        std::clamp(static_cast<int>(std::lround(points * 2)), kMinHalfPoints, kMaxHalfPoints);
    run.colour = ColourIndex(format);
    // Bold from DemiBold (600) upwards, so a semi-bold weight is still written as \b.
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strike = format.fontStrikeOut();
    return run;
  }

  // Fonts and colours in order of first use, so the first text's font is \f0.
  void CollectTables() {
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      bool any = false;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().isValid()) {
          Run(it.fragment().charFormat());
          any = true;
        }
      }
      // An empty block registers its block format instead, because WriteBody writes that format
      // for it.
      if (!any) Run(block.charFormat());
    }
    if (fonts_.empty()) Index(fonts_, Family(QTextCharFormat()));
    // Bullets are written as rich edit writes them: a Symbol font character.
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      if (Paragraph(block).bullet) {
        // Symbol is added after every text font, so those fonts keep their indexes; one bulleted
        // paragraph is enough.
        symbolFont_ = Index(fonts_, kSymbolFont);
        break;
      }
    }
  }

  static ParaFormat Paragraph(const QTextBlock& block) {
    ParaFormat para;
    para.alignment = Horizontal(block.blockFormat().alignment());
    para.tabs = block.blockFormat().tabPositions();
    if (const QTextList* list = block.textList()) {
      // A list whose style is ListStyleUndefined, which Qt defines as 0, leaves numbering at 0 and
      // so writes no list.
      const QTextListFormat::Style style = list->format().style();
      if (IsBulletStyle(style)) {
        para.bullet = true;
      } else {
        para.numbering = static_cast<int>(style);
      }
    }
    return para;
  }

  void WriteParagraphFormat(const ParaFormat& para) {
    if (para.alignment != Qt::AlignLeft) out_ += AlignmentWord(para.alignment);
    for (const QTextOption::Tab& tab : para.tabs) {
      // The type word comes before its \tx; a left tab is \tx alone, and a position left of the
      // margin is written as 0.
      if (tab.type == QTextOption::RightTab) out_ += "\\tqr";
      if (tab.type == QTextOption::CenterTab) out_ += "\\tqc";
      if (tab.type == QTextOption::DelimiterTab) out_ += "\\tqdec";
      out_ += "\\tx" + std::to_string(std::max(0, Twips(tab.position)));
    }
    if (para.bullet) {
      // \* lets readers that do not know \pn skip the group, and \pnf points the marker byte b7 at
      // the Symbol font. \fi-360\li720 makes a hanging indent: the text sits at 720 twips and the
      // first line starts 360 twips further left, for the marker.
      out_ += "{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(symbolFont_) +
              "\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720";
    } else if (para.numbering != 0) {
      out_ += "{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1" +
              std::string(NumberingWord(para.numbering)) + "{\\pntxta.}}\\fi-360\\li720";
    }
  }

  // The marker as readers without lists show it, ignored by those that read \pn.
  void WriteMarkerText(const QTextBlock& block, const ParaFormat& para) {
    if (para.bullet) {
      // pntext is among the names rtfwords maps to SkipDestination, so this marker is not read
      // back as text.
      out_ += "{\\pntext\\f" + std::to_string(symbolFont_) + "\\'b7\\tab}";
    } else if (para.numbering != 0) {
      out_ += "{\\pntext ";
      // The number Qt gives this item for its place in its list.
      AppendText(block.textList()->itemText(block), false);
      out_ += "\\tab}";
    }
  }

  void WriteBody() {
    out_ += "\\pard";
    ParaFormat current;
    bool first = true;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      const ParaFormat wanted = Paragraph(block);
      // Consecutive paragraphs with equal formats share one \pard; for example, three centred
      // paragraphs in a row write \qc once.
      if (!(wanted == current)) {
        if (!first) out_ += "\\pard";
        WriteParagraphFormat(wanted);
        out_.push_back(' ');
        current = wanted;
      }
      first = false;
      WriteMarkerText(block, wanted);
      bool any = false;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        SwitchTo(Run(fragment.charFormat()));
        AppendText(fragment.text(), true);
        any = true;
      }
      if (!any) SwitchTo(Run(block.charFormat()));  // an empty line keeps its height
      out_ += "\\par\r\n";
    }
  }

  static Qt::Alignment Horizontal(Qt::Alignment alignment) {
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    // Checked in this order, so a value with several horizontal flags gives centre before justify
    // before right; anything else, AlignLeading included, is left.
    if (h & Qt::AlignHCenter) return Qt::AlignHCenter;
    if (h & Qt::AlignJustify) return Qt::AlignJustify;
    if (h & Qt::AlignRight) return Qt::AlignRight;
    return Qt::AlignLeft;
  }

  static const char* AlignmentWord(Qt::Alignment alignment) {
    if (alignment == Qt::AlignHCenter) return "\\qc";
    if (alignment == Qt::AlignRight) return "\\qr";
    if (alignment == Qt::AlignJustify) return "\\qj";
    return "\\ql";
  }

  // Only what changed is written, as the control does; the space ends the last control word.
  void SwitchTo(const RunFormat& run) {
    const std::size_t before = out_.size();
    // The first run writes colour, font and size unconditionally, and each toggle only when it is
    // on, since off is where a reader starts.
    const bool start = !started_;
    if (start || run.colour != current_.colour) out_ += "\\cf" + std::to_string(run.colour);
    if (start ? run.bold : run.bold != current_.bold) out_ += run.bold ? "\\b" : "\\b0";
    if (start ? run.italic : run.italic != current_.italic) out_ += run.italic ? "\\i" : "\\i0";
    if (start ? run.underline : run.underline != current_.underline) {
      out_ += run.underline ? "\\ul" : "\\ulnone";
    }
    if (start ? run.strike : run.strike != current_.strike) {
      out_ += run.strike ? "\\strike" : "\\strike0";
    }
    if (start || run.font != current_.font) out_ += "\\f" + std::to_string(run.font);
    if (start || run.halfPoints != current_.halfPoints) {
      out_ += "\\fs" + std::to_string(run.halfPoints);
    }
    // The space that ends the last word is written only when a word was, so an unchanged run adds
    // nothing.
    if (out_.size() != before) out_.push_back(' ');
    current_ = run;
    started_ = true;
  }

  void AppendText(const QString& text, bool inBody) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const QChar ch : text) {
      const char16_t unit = ch.unicode();
      if (unit == u'\\' || unit == u'{' || unit == u'}') {
        out_.push_back('\\');
        out_.push_back(static_cast<char>(unit));
      } else if (unit == u'\t' && inBody) {
        out_ += "\\tab ";
      } else if ((unit == u'\u2028' || unit == u'\n') && inBody) {
        out_ += "\\line ";
      } else if (unit < 0x20 || unit == u'\u2029') {
        continue;  // other control characters have no place in a menu text
      } else if (const auto byte = Cp1252Byte(unit)) {
        // Bytes below 0x80 go out as they are, and others as \'hh in lower-case hex; for example,
        // byte 0xE9 is written as \'e9.
        if (*byte < 0x80) {
          out_.push_back(static_cast<char>(*byte));
        } else {
          out_ += "\\'";
          out_.push_back(kHex[*byte >> 4]);
          out_.push_back(kHex[*byte & 0xF]);
        }
      } else {
        const int signedUnit = unit > 32767 ? static_cast<int>(unit) - 65536 : unit;
        out_ += "\\u" + std::to_string(signedUnit) + "?";
      }
    }
  }

  // Borrowed, so the document must outlive the writer, as it does inside WriteRtf.
  const QTextDocument& document_;
  std::vector<QString> fonts_;
  std::vector<QColor> colours_;
  // Index of Symbol in fonts_, set only when a bulleted paragraph exists, which is the only case
  // in which the list words read it.
  int symbolFont_ = 0;
  RunFormat current_;
  bool started_ = false;
  std::string out_;
};

}  // namespace

std::string WriteRtf(const QTextDocument& document) { return RtfWriter(document).Write(); }

}  // namespace corvale::richtext
