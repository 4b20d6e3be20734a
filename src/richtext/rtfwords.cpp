/*
 * Maps RTF control word names to what the reader does with them, through one hash table built on
 * the first lookup and kept for the program's life. MakeTable lists the words the reader acts on,
 * often with several names sharing one meaning, then adds the names of groups that are skipped
 * whole. LookUpRtfWord answers any name, giving the default Unknown meaning for a name not in the
 * table. Keys are bare, case-sensitive names: a word's numeric parameter, such as the 24 of \fs24,
 * is not part of them.
 */
#include "richtext/rtfwords.h"

#include <unordered_map>

namespace corvale::richtext {

namespace {

using Table = std::unordered_map<std::string_view, RtfWordMeaning>;

// Keys are string_views of string literals, which live for the whole program, so the table never
// refers to freed text.
Table MakeTable() {
  // Variants collapse into one meaning: the ten underline styles all read as Underline, \sect,
  // \page and \row end a paragraph like \par, and \cell and \nestcell become tabs. Character
  // entries carry the one character their word stands for; for example, \emdash gives U+2014.
  Table table{
      {"fonttbl", {RtfWord::FontTable}},
      {"colortbl", {RtfWord::ColourTable}},
      {"deff", {RtfWord::DefaultFont}},
      {"uc", {RtfWord::UnicodeSkip}},
      {"u", {RtfWord::Unicode}},
      {"plain", {RtfWord::Plain}},
      {"b", {RtfWord::Bold}},
      {"i", {RtfWord::Italic}},
      {"ul", {RtfWord::Underline}},
      {"uld", {RtfWord::Underline}},
      {"uldb", {RtfWord::Underline}},
      {"ulw", {RtfWord::Underline}},
      {"uldash", {RtfWord::Underline}},
      {"uldashd", {RtfWord::Underline}},
      {"uldashdd", {RtfWord::Underline}},
      {"ulth", {RtfWord::Underline}},
      {"ulwave", {RtfWord::Underline}},
      {"ulhwave", {RtfWord::Underline}},
      {"ulnone", {RtfWord::UnderlineNone}},
      {"strike", {RtfWord::Strike}},
      {"f", {RtfWord::Font}},
      {"fs", {RtfWord::FontSize}},
      {"cf", {RtfWord::Colour}},
      {"red", {RtfWord::Red}},
      {"green", {RtfWord::Green}},
      {"blue", {RtfWord::Blue}},
      {"pard", {RtfWord::ParagraphDefault}},
      {"ql", {RtfWord::AlignLeft}},
      {"qc", {RtfWord::AlignCentre}},
      {"qr", {RtfWord::AlignRight}},
      {"qj", {RtfWord::AlignJustify}},
      {"par", {RtfWord::Paragraph}},
      {"sect", {RtfWord::Paragraph}},
      {"page", {RtfWord::Paragraph}},
      {"row", {RtfWord::Paragraph}},
      {"line", {RtfWord::Line}},
      {"tab", {RtfWord::Tab}},
      {"cell", {RtfWord::Tab}},
      {"nestcell", {RtfWord::Tab}},
      {"emdash", {RtfWord::Character, u'\u2014'}},
      {"endash", {RtfWord::Character, u'\u2013'}},
      {"lquote", {RtfWord::Character, u'\u2018'}},
      {"rquote", {RtfWord::Character, u'\u2019'}},
      {"ldblquote", {RtfWord::Character, u'\u201C'}},
      {"rdblquote", {RtfWord::Character, u'\u201D'}},
      {"bullet", {RtfWord::Character, u'\u2022'}},
      {"enspace", {RtfWord::Character, u'\u2002'}},
      {"emspace", {RtfWord::Character, u'\u2003'}},
      {"qmspace", {RtfWord::Character, u'\u2005'}},
      {"ansi", {RtfWord::CharsetAnsi}},
      {"mac", {RtfWord::CharsetMac}},
      {"pc", {RtfWord::CharsetPc}},
      {"pca", {RtfWord::CharsetPca}},
      {"ansicpg", {RtfWord::AnsiCodePage}},
      {"fcharset", {RtfWord::FontCharset}},
      {"cpg", {RtfWord::FontCodePage}},
      {"upr", {RtfWord::UnicodeGroup}},
      {"ud", {RtfWord::UnicodeTwin}},
      {"deftab", {RtfWord::DefaultTab}},
      {"tx", {RtfWord::TabPosition}},
      {"tb", {RtfWord::TabBar}},
      {"tqr", {RtfWord::TabRight}},
      {"tqc", {RtfWord::TabCentre}},
      {"tqdec", {RtfWord::TabDecimal}},
      {"pn", {RtfWord::Numbering}},
      {"pnlvlblt", {RtfWord::NumberingBullet}},
      {"pnlvlbody", {RtfWord::NumberingBody}},
      {"pnlvl", {RtfWord::NumberingBody}},
      // The style of numbered items, as the character that stands for RtfListKind.
      {"pndec", {RtfWord::NumberingStyle, u'1'}},
      {"pnlcltr", {RtfWord::NumberingStyle, u'a'}},
      {"pnucltr", {RtfWord::NumberingStyle, u'A'}},
      {"pnlcrm", {RtfWord::NumberingStyle, u'i'}},
      {"pnucrm", {RtfWord::NumberingStyle, u'I'}},
      {"listtable", {RtfWord::ListTable}},
      {"listoverridetable", {RtfWord::ListOverrideTable}},
      {"list", {RtfWord::List}},
      {"listid", {RtfWord::ListId}},
      {"listlevel", {RtfWord::ListLevel}},
      {"levelnfc", {RtfWord::LevelFormat}},
      {"levelnfcn", {RtfWord::LevelFormat}},
      {"listoverride", {RtfWord::ListOverride}},
      {"ls", {RtfWord::ListNumber}},
      {"ilvl", {RtfWord::ListItemLevel}},
  };
  // Groups of other writers that hold no text of the document: document information, styles,
  // lists, revision and theme data, pictures, objects, shapes, headers and footers, field codes.
  for (const std::string_view name : {"stylesheet",   "info",
                                      "listname",     "listtext",
                                      "pntext",       "revtbl",
                                      "rsidtbl",      "filetbl",
                                      "themedata",    "colorschememapping",
                                      "latentstyles", "datastore",
                                      "xmlnstbl",     "generator",
                                      "pgdsctbl",     "userprops",
                                      "docvar",       "template",
                                      "private",      "mmathPr",
                                      "pict",         "object",
                                      "objdata",      "nonshppict",
                                      "shp",          "shpinst",
                                      "shprslt",      "do",
                                      "header",       "headerl",
                                      "headerr",      "headerf",
                                      "footer",       "footerl",
                                      "footerr",      "footerf",
                                      "footnote",     "ftnsep",
                                      "ftnsepc",      "aftnsep",
                                      "aftnsepc",     "annotation",
                                      "atnid",        "atnauthor",
                                      "fldinst",      "pnseclvl",
                                      "pntxta",       "pntxtb",
                                      "bkmkstart",    "bkmkend",
                                      "xe",           "tc",
                                      "txe",          "falt",
                                      "panose",       "fontemb",
                                      "fontfile",     "title",
                                      "subject",      "author",
                                      "operator",     "keywords",
                                      "comment",      "doccomm",
                                      "company",      "category",
                                      "manager",      "hlinkbase",
                                      "creatim",      "revtim",
                                      "printim",      "buptim",
                                      "fchars",       "lchars",
                                      "listpicture",  "wgrffmtfilter",
                                      "blipuid"}) {
    // emplace leaves a key that is already present untouched, so a name given a meaning above
    // would keep that meaning. None of these names appears in the list above, so every one of them
    // becomes SkipDestination.
    table.emplace(name, RtfWordMeaning{RtfWord::SkipDestination});
  }
  // Built once and copied into the static table of LookUpRtfWord.
  return table;
}

}  // namespace

// A name matches only as it is written in the table, without backslash or parameter. For example,
// "fs" gives FontSize, while "fs24", "FS" and any unlisted name give Unknown.
RtfWordMeaning LookUpRtfWord(std::string_view word) {
  // C++ runs this initialisation once, even when the first calls race; later calls only read the
  // table.
  static const Table table = MakeTable();
  const auto found = table.find(word);
  // A missing name yields the default meaning: Unknown with character 0, which the reader's header
  // says is ignored.
  return found == table.end() ? RtfWordMeaning{} : found->second;
}

}  // namespace corvale::richtext
