#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// The clock labels' texts in the user's regional formats, as a Windows desktop shows its long
// time and short date: the time without a time-zone name, the date with a four-digit year.
namespace corvale::platform {

// A time format with its time-zone fields (and the spaces before them) taken out.
QString WithoutTimeZone(const QString& timeFormat);
// A date format whose two-digit year field shows all four digits.
QString WithFullYear(const QString& dateFormat);

QString ClockTimeText(const QLocale& locale, QTime time);
QString ClockDateText(const QLocale& locale, QDate date);

}  // namespace corvale::platform
