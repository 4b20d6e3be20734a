// corvale: the command line for menu authors and build scripts.
#include <QString>
#include <QStringList>

#include "cli/command_line.h"

int main(int argc, char** argv) {
  // No application object: the tool needs none, and it would complain about non-UTF-8 locales.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return corvale::cli::RunTool(arguments);
}
