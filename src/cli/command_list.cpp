// corvale list AUTORUN: the package table of an autorun application as JSON.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/package_access.h"
#include "cli/tool_files.h"

namespace corvale::cli {

namespace {

// Reads an autorun application's package table and prints it as an indented JSON array. There is
// one object per entry, in package order, with the name from EntryName and the entry's byte
// offset.
constexpr CommandHelp kListHelp{
    "list", "[options] AUTORUN",
    "Prints the menus packed in an autorun application as a JSON array in package order\n"
    "(the first is the start-up menu): each entry's stored name and the offset of its first\n"
    "byte in the file."};

}  // namespace

int RunList(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addPositionalArgument("AUTORUN", "The autorun application to read.");
  if (auto status = ParseCommandLine(parser, arguments, kListHelp)) return *status;
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return UsageError(kListHelp, "list reads exactly one autorun application");

  core::PackageIndex index;
  // A table that cannot be read ends the command with status 1 and no JSON.
  if (!ReadPackageTable(HostPath(files.first()), index)) return kExitFailure;
  QJsonArray entries;
  for (int i = 0; i < index.Count(); ++i) {
    entries.append(QJsonObject{{"name", QString::fromStdString(EntryName(index, i))},
                               {"offset", static_cast<qint64>(index.Offset(i))}});
  }
  const bool written =
      WriteOutput(QJsonDocument(entries).toJson(QJsonDocument::Indented).toStdString());
  return written ? kExitSuccess : kExitFailure;
}

}  // namespace corvale::cli
