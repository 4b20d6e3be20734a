#include "platform/clocktext.h"

namespace corvale::platform {
namespace {

// Rewrites the field letters of format outside quoted text: field(letter, count) gives what a
// run of count letters becomes.
template <typename Field>
QString RewriteFields(const QString& format, Field field) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      quoted = !quoted;  // '' inside or outside quotes toggles twice: a literal quote
      result += c;
      ++i;
      continue;
    }
    qsizetype run = 1;
    while (!quoted && i + run < format.size() && format[i + run] == c) ++run;
    result += quoted ? QString(c) : field(c, run);
    i += run;
  }
  return result;
}

}  // namespace

QString WithoutTimeZone(const QString& timeFormat) {
  const QString marked = RewriteFields(timeFormat, [](QChar c, qsizetype run) {
    return c == u't' ? QStringLiteral("\x01") : QString(run, c);
  });
  // The zone and the spaces before it go; a zone in front takes the spaces after it.
  QString result;
  for (qsizetype i = 0; i < marked.size(); ++i) {
    if (marked[i] != u'\x01') {
      result += marked[i];
      continue;
    }
    while (result.endsWith(u' ')) result.chop(1);
    if (result.isEmpty()) {
      while (i + 1 < marked.size() && marked[i + 1] == u' ') ++i;
    }
  }
  return result;
}

QString WithFullYear(const QString& dateFormat) {
  return RewriteFields(dateFormat, [](QChar c, qsizetype run) {
    return c == u'y' && run == 2 ? QStringLiteral("yyyy") : QString(run, c);
  });
}

QString ClockTimeText(const QLocale& locale, QTime time) {
  return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString ClockDateText(const QLocale& locale, QDate date) {
  return locale.toString(date, WithFullYear(locale.dateFormat(QLocale::ShortFormat)));
}

}  // namespace corvale::platform
