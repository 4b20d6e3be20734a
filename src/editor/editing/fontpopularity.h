#pragma once

#include <QImage>

class QComboBox;
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// How likely a menu's viewer has a font: the editor's popularity table, the availability
// indicator's picture, its hint and its message.
namespace corvale::editor {

struct FontRow {
  QString name;
  int percent = 0;
};

class FontPopularity {
 public:
  // The editor's own table (popularfonts.tsv).
  static FontPopularity Builtin();
  // Rows "name|NN", one a line; blank lines and lines starting with '#' are skipped, and so is
  // a row without a two-digit percentage after its "|".
  static FontPopularity Parse(const QString& text);

  // After each row whose font resolves to another family (fontconfig's replacement for a font
  // that is not installed), a row of that family with the same percentage, unless the table
  // already rates it higher up.
  void AddResolvedFamilies(const std::function<QString(const QString&)>& resolve);
  // The percentage of the first row that names the font exactly; 0 when none does.
  int Percent(const QString& name) const;
  const std::vector<FontRow>& Rows() const { return rows_; }

 private:
  std::vector<FontRow> rows_;
};

// The family the font system uses for the name here (the name itself when it is installed).
QString ResolveFontFamily(const QString& name);

// The indicator's hint: "Less than 10% popularity" below 10, else p + "% popularity".
QString AvailabilityHint(int percent);
// The information box of the indicator's button.
QString AvailabilityMessage(int percent);
// The indicator's 16 x 16 picture: below 10 the fixed low picture, else a bar of the
// percentage's height and colour drawn through the template's non-black pixels.
QImage AvailabilityPicture(int percent, const QImage& barTemplate, const QImage& lowPicture);
// The template the bar is drawn through and the fixed picture for fonts below 10 %.
QImage AvailabilityTemplate();
QImage LowAvailabilityPicture();

// The font combo's items: the table's first kPopularFontItems rows (read before resolved
// families are added), the separator line, then every installed family in the order given.
inline constexpr int kPopularFontItems = 13;
QString FontSeparator();
QStringList FontComboItems(const FontPopularity& table, const QStringList& installed);

// The formatting lists as the main window's tool bar shows them, for every list that copies
// them: the fonts (the separator line marked under kFontSeparatorRole) and the sizes 4 to 72.
void FillFontList(QComboBox& fonts);
void FillSizeList(QComboBox& sizes);

}  // namespace corvale::editor
