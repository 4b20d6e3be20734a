/*
 * Checks that WriteRtf turns a QTextDocument into RTF of one fixed form, and that ReadRtf reads
 * that form back unchanged. MakeDocument builds a single three-paragraph document that covers
 * fonts, sizes, styles, colours, alignments, escaped characters and characters outside the code
 * page. Most tests compare documents through Describe, a one-line text form of each paragraph's
 * alignment and runs, rather than through Qt objects. The RichEdit tests do the same through a
 * QTextEdit with SetRichText and GetRichText.
 */
#include "richtext/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>
#include <string>
#include <vector>

#include "describe.h"
#include "richtext/richedit.h"
#include "richtext/rtfreader.h"

namespace corvale::richtext {
namespace {

using testing::Describe;

// Sets one font family and a point size. The colour is set only when it is valid, so the default
// QColor() leaves the foreground unset; Describe shows that as "auto" and the writer as \cf0.
QTextCharFormat Format(const QString& family, double points, QColor colour = QColor()) {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{family});
  format.setFontPointSize(points);
  if (colour.isValid()) format.setForeground(colour);
  return format;
}

// A document as the editor's text controls make it: several fonts, sizes, styles and colours,
// three alignments, characters inside and outside Windows-1252.
void MakeDocument(QTextDocument& document) {
  // Tab stops every half inch, as the controls have them once they have read RTF.
  QTextOption option = document.defaultTextOption();
  option.setTabStopDistance(48);
  document.setDefaultTextOption(option);
  QTextCursor cursor(&document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  QTextCharFormat title = Format(QStringLiteral("Tahoma"), 14, QColor(255, 0, 0));
  title.setFontWeight(QFont::Bold);
  // The braces and the backslash must come out escaped as \{ \} \\. The 14 points become \fs28,
  // because RTF counts font sizes in half points.
  cursor.insertText(QStringLiteral("Caf\u00E9 {1}\\ "), title);
  QTextCharFormat plain = Format(QStringLiteral("Arial"), 10);
  cursor.insertText(QStringLiteral("\u20AC5 \u4E2D\uFF01\t"), plain);
  QTextCharFormat styled = Format(QStringLiteral("Times New Roman"), 10.5, QColor(0, 128, 255));
  styled.setFontItalic(true);
  styled.setFontUnderline(true);
  // The line separator stays inside the paragraph and is written as \line, not \par.
  cursor.insertText(QStringLiteral("under") + QChar(QChar::LineSeparator) + "line", styled);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  // Giving the char format to insertBlock makes the empty paragraph keep Arial 10, as the expected
  // "\pard\qr ... \f1\fs20 right" shows.
  cursor.insertBlock(right, plain);
  cursor.insertText(QStringLiteral("right"), plain);
  // An empty paragraph whose only content is its char format: it is written as "\pard \fs40 \par",
  // with no \q word because the alignment is the default, and Describe shows it as a bare "L".
  cursor.insertBlock(QTextBlockFormat(), Format(QStringLiteral("Arial"), 20));
  QTextBlockFormat left;
  left.setAlignment(Qt::AlignLeft);
  cursor.insertBlock(left, plain);
  QTextCharFormat struck = plain;
  struck.setFontStrikeOut(true);
  cursor.insertText(QStringLiteral("gone"), struck);
}

// Fonts and colours are numbered in the order first used, and colour 0 is the empty first colortbl
// entry, meaning "auto". Each run writes only the control words that differ from the previous run,
// e.g. \cf0\b0\f1\fs20 going from the bold red title to plain Arial.
TEST(RtfWriter, WritesTheRichEditForm) {
  QTextDocument document;
  MakeDocument(document);
  const std::string rtf = WriteRtf(document);
  EXPECT_TRUE(
      rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl"
                      "{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset0 Arial;}"
                      "{\\f2\\fnil\\fcharset0 Times New Roman;}}\r\n"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}\r\n"
                      "\\viewkind4\\uc1\\pard\\qc \\cf1\\b\\f0\\fs28 Caf\\'e9 \\{1\\}\\\\ "))
      << rtf;
  // Only the header is checked as an exact prefix; the rest is checked by finding these pieces
  // anywhere in the output.
  for (const std::string piece :
       {"\\cf0\\b0\\f1\\fs20 \\'80"
        "5 \\u20013?\\u-255?\\tab ",
        "\\cf2\\i\\ul\\f2\\fs21 under\\line line",
        "\\par\r\n\\pard\\qr \\cf0\\i0\\ulnone\\f1\\fs20 right\\par\r\n\\pard \\fs40 \\par\r\n",
        "\\strike\\fs20 gone\\par\r\n}"}) {
    EXPECT_NE(rtf.find(piece), std::string::npos) << piece << "\nin\n" << rtf;
  }
}

TEST(RtfWriter, RoundTripKeepsTextAndFormatting) {
  QTextDocument document;
  MakeDocument(document);
  QTextDocument again;
  ReadRtf(WriteRtf(document), again);
  EXPECT_EQ(Describe(again), Describe(document));
  // Each paragraph is its alignment letter, then runs as [family|size|flags|colour] followed by
  // their text. The flags are b, i, u and s, with "-" for none.
  EXPECT_EQ(Describe(again),
            "C [Tahoma|14|b|#ff0000]Caf\xC3\xA9 {1}\\  [Arial|10|-|auto]\xE2\x82\xAC"
            "5 "
            "\xE4\xB8\xAD\xEF\xBC\x81\\t [Times New Roman|10.5|iu|#0080ff]under\\nline\n"
            "R [Arial|10|-|auto]right\nL\nL [Arial|10|s|auto]gone");
  // Writing the read document again gives the same bytes: the form is stable.
  EXPECT_EQ(WriteRtf(again), WriteRtf(document));
}

// RTF of other writers, read, written and read again, keeps what the reader took from it.
TEST(RtfWriter, RoundTripOfForeignRtf) {
  const std::vector<std::string> inputs = {
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0"
      "\\blue0;}\\viewkind4\\uc1\\pard\\qc\\cf1\\f0\\fs20 A\\b b\\i i\\ul u\\par\\pard\\qj j\\par}",
      "{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1 Courier New;}\\f0 x{\\f1\\fs50 mono}\\line "
      "\\u1046?\\par\\par}",
  };
  for (const std::string& input : inputs) {
    QTextDocument first;
    ReadRtf(input, first);
    QTextDocument second;
    ReadRtf(WriteRtf(first), second);
    // The comparison is against the first reading rather than the input, so only what the reader
    // takes in has to survive the second trip.
    EXPECT_EQ(Describe(second), Describe(first)) << input;
  }
}

// setPlainText leaves the text with no font family or size set; after writing and reading back it
// comes out as Arial 12.
TEST(RtfWriter, TextWithoutFontOrSizeIsWrittenInTheDefaults) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("plain"));
  QTextDocument again;
  ReadRtf(WriteRtf(document), again);
  EXPECT_EQ(Describe(again), "L [Arial|12|-|auto]plain");
}

// \fs16 is 8 points. The \b inside the paragraph starts a second run that keeps the font, size and
// colour of the first.
TEST(RichEdit, SetAndGetRichTextRoundTrip) {
  QTextEdit edit;
  edit.setAcceptRichText(false);
  SetRichText(edit,
              "{\\rtf1{\\fonttbl{\\f0 Verdana;}}{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\qr"
              "\\f0\\fs16\\cf1 small \\b blue\\par}");
  // SetRichText turns rich text on even though the edit was set to refuse it.
  EXPECT_TRUE(edit.acceptRichText());
  EXPECT_EQ(Describe(*edit.document()), "R [Verdana|8|-|#0000ff]small  [Verdana|8|b|#0000ff]blue");
  EXPECT_EQ(edit.textCursor().position(), 0);
  const std::string rtf = GetRichText(edit);
  QTextEdit other;
  SetRichText(other, rtf);
  EXPECT_EQ(Describe(*other.document()), Describe(*edit.document()));
  // Loading the text must not leave a step that the user could undo.
  EXPECT_FALSE(edit.document()->isUndoAvailable());
}

TEST(RichEdit, EmptyControlGivesRtfThatReadsBackEmpty) {
  QTextEdit edit;
  const std::string rtf = GetRichText(edit);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi")) << rtf;
  QTextEdit other;
  SetRichText(other, rtf);
  EXPECT_TRUE(other.document()->isEmpty());
  // A QTextDocument always has at least one block, so the empty control's RTF must read back as
  // exactly one empty block.
  EXPECT_EQ(other.document()->blockCount(), 1);
}

}  // namespace
}  // namespace corvale::richtext
