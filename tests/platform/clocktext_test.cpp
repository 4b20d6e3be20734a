/*
 * Checks how clock formats are rewritten and the clock text built from them. WithoutTimeZone is
 * expected to drop the zone field "t" and a blank next to it, leaving quoted text alone.
 * WithFullYear is expected to widen a two-letter year to four letters outside quotes. The second
 * test checks ClockTimeText and ClockDateText for a fixed time and date in a US and a German
 * locale.
 */
#include "platform/clocktext.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvale::platform {
namespace {

TEST(ClockText, FormatsLoseTheZoneAndGainTheCentury) {
  struct Case {
    const char* format;
    const char* time;
    const char* date;
  };
  // Each case gives a format, then its expected time form, then its expected date form.
  // "tAh:mm:ss" loses the zone with no blank to drop. In "'yy'" the quoted letters stay two, and
  // "''" is a quote mark written inside quoted text.
  const Case cases[] = {
      {"h:mm:ss AP t", "h:mm:ss AP", "h:mm:ss AP t"},
      {"HH:mm:ss t", "HH:mm:ss", "HH:mm:ss t"},
      {"t HH:mm:ss", "HH:mm:ss", "t HH:mm:ss"},
      {"tAh:mm:ss", "Ah:mm:ss", "tAh:mm:ss"},
      {"HH 'h' mm 'test' t", "HH 'h' mm 'test'", "HH 'h' mm 'test' t"},
      {"M/d/yy", "M/d/yy", "M/d/yyyy"},
      {"dd.MM.yyyy", "dd.MM.yyyy", "dd.MM.yyyy"},
      {"yy-MM-dd 'yy'", "yy-MM-dd 'yy'", "yyyy-MM-dd 'yy'"},
      {"d 'o''clock' yy", "d 'o''clock' yy", "d 'o''clock' yyyy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutTimeZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.time)) << c.format;
    EXPECT_EQ(WithFullYear(QString::fromUtf8(c.format)), QString::fromUtf8(c.date)) << c.format;
  }
}

TEST(ClockText, ReadsAsAWindowsDesktopShowsTheClock) {
  const QTime time(17, 6, 3);
  const QDate date(2026, 12, 13);
  const QLocale us(QLocale::English, QLocale::UnitedStates);
  // No zone name; the space before PM may be a narrow one.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^5:06:03\\s?PM$"))
                  .match(ClockTimeText(us, time))
                  .hasMatch())
      << ClockTimeText(us, time).toStdString();
  // The US short date "M/d/yy" widened to "M/d/yyyy" gives 12/13/2026 rather than 12/13/26.
  EXPECT_EQ(ClockDateText(us, date), QStringLiteral("12/13/2026"));
  const QLocale germany(QLocale::German, QLocale::Germany);
  EXPECT_EQ(ClockTimeText(germany, time), QStringLiteral("17:06:03"));
  // The German "dd.MM.yyyy" already has a four-letter year, so it passes through unchanged.
  EXPECT_EQ(ClockDateText(germany, date), QStringLiteral("13.12.2026"));
}

}  // namespace
}  // namespace corvale::platform
