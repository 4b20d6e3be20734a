/*
 * Registers Qt font substitutions once per process: each Windows family name a menu may use is
 * mapped to an ordered list of Liberation and DejaVu families, which QFont tries in that order
 * when the named family is not installed.
 */
#include "richtext/fonts.h"

#include <QFont>
#include <QStringList>
#include <mutex>

namespace corvale::richtext {

void InstallFontSubstitutions() {
  // call_once turns repeat and concurrent calls after the first into no-ops, so no substitution
  // list is inserted twice.
  static std::once_flag once;
  std::call_once(once, [] {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    // The same two families as sans in the other order, so DejaVu Sans is tried first for the
    // wider faces.
    const QStringList wideSans{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    // Arial, Times New Roman and Courier New have metric-compatible twins; the wide humanist
    // faces (Tahoma, Verdana, Segoe UI) are closest to DejaVu Sans.
    for (const char* name : {"Arial", "Helvetica", "MS Sans Serif", "Microsoft Sans Serif",
                             "Arial Narrow", "Arial Black", "Calibri", "Candara"}) {
      QFont::insertSubstitutions(QString::fromLatin1(name), sans);
    }
    for (const char* name : {"Tahoma", "Verdana", "Segoe UI", "Comic Sans MS", "Trebuchet MS",
                             "Lucida Sans Unicode", "Lucida Sans", "Franklin Gothic Medium"}) {
      QFont::insertSubstitutions(QString::fromLatin1(name), wideSans);
    }
    for (const char* name : {"Times New Roman", "Times", "MS Serif", "Georgia", "Cambria",
                             "Book Antiqua", "Garamond", "Palatino Linotype"}) {
      QFont::insertSubstitutions(QString::fromLatin1(name), serif);
    }
    for (const char* name : {"Courier New", "Courier", "Lucida Console", "Consolas"}) {
      QFont::insertSubstitutions(QString::fromLatin1(name), mono);
    }
  });
}

}  // namespace corvale::richtext
