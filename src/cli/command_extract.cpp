// corvale extract AUTORUN [NAME...] -o DIR: packed menus back as .mnu files.
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/menu_probe.h"
#include "cli/package_access.h"
#include "cli/package_names.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/formats/payload.h"
#include "core/foundation/cp1252.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

// Reads an autorun application's package table, picks entries (all of them, or the first match for
// each requested name), and writes each picked menu's bytes into the output folder under its
// stored name. Extractor keeps the package, folder and --force choice across entries, and
// remembers the names already written. For each entry it probes the menu from its offset to find
// its end byte, then copies exactly that range. A failed entry does not stop the others, but any
// failure makes the exit status 1.
constexpr CommandHelp kExtractHelp{
    "extract", "[options] AUTORUN [NAME...] -o DIR",
    "Writes the menus packed in an autorun application into DIR, each under its stored name\n"
    "(all of them, or those named; names are matched as the player matches them, without\n"
    "regard to case). Each written file is reported on standard output. An entry whose name\n"
    "is not a plain file name, or whose menu is damaged, is not written, and the exit status\n"
    "is 1."};

// Entries in package order: all, or the first entry of each requested name.
bool SelectEntries(const core::PackageIndex& index, const QStringList& names,
                   const std::string& shown, std::vector<int>& entries) {
  if (names.isEmpty()) {
    for (int i = 0; i < index.Count(); ++i) entries.push_back(i);
    return true;
  }
  std::set<int> chosen;
  bool allFound = true;
  // Each name stops at its first match, because that is the entry the player would find.
  for (const QString& name : names) {
    int found = -1;
    for (int i = 0; i < index.Count() && found < 0; ++i) {
      if (PackageNameMatches(index.StoredName(i), name.toStdString())) found = i;
    }
    if (found < 0) {
      PrintError("no menu named '" + Printable(name.toStdString()) + "' in " + shown);
      allFound = false;
    } else {
      // The set drops an entry asked for twice (for instance under two casings) and keeps entries
      // sorted, so they are written in package order rather than argument order.
      chosen.insert(found);
    }
  }
  entries.assign(chosen.begin(), chosen.end());
  // Every missing name is reported before false is returned, and the caller then writes nothing.
  return allFound;
}

// Keeps state across Extract calls. written_ is the only field that changes after construction.
class Extractor {
 public:
  Extractor(fs::path package, fs::path folder, bool force)
      : package_(std::move(package)), folder_(std::move(folder)), force_(force) {
    shown_ = "'" + package_.string() + "'";
  }

  // Writes one entry; false (with a message) when it was refused or failed.
  bool Extract(const core::PackageIndex& index, int entry) {
    // Trailing blanks are trimmed before the name is checked and used as a file name.
    const std::string stored = TrimTrailingBlanks(index.StoredName(entry));
    // Stored names are CP-1252, and they are converted to UTF-8 for the file system and for
    // messages.
    const std::string name = core::Cp1252ToUtf8(stored);
    // Names come from the file: never printed with their control characters.
    const std::string what =
        "entry " + std::to_string(entry + 1) + " '" + Printable(name) + "' of " + shown_;
    if (!core::IsBareFileName(stored)) {
      PrintError(what + " is not named by a plain file name; not extracted");
      return false;
    }
    // The set holds the trimmed UTF-8 names, and insert reports false when the name is already
    // there.
    if (!written_.insert(name).second) {
      PrintError(what +
                 " has the name of an earlier entry, which the player finds first; "
                 "not extracted");
      return false;
    }
    const fs::path target = folder_ / name;
    std::error_code ec;
    // symlink_status counts a dangling link as existing; with --force the file is replaced by
    // WriteFileReplacing instead.
    if (fs::exists(fs::symlink_status(target, ec)) && !force_) {
      PrintError("'" + Printable(target.string()) + "' exists; give --force to replace it");
      return false;
    }
    const std::int64_t offset = index.Offset(entry);
    // Only where the menu ends counts: its frames are stepped over, not inflated.
    const MenuProbe probe = ProbeMenu(package_, FramePixels::Skip, offset);
    // The end byte is required because the byte range below ends at it.
    if (probe.status != MenuProbeStatus::Read || !probe.HasEndByte()) {
      const std::string why =
          probe.status == MenuProbeStatus::CannotOpen ? probe.error
          : probe.status == MenuProbeStatus::NotAMenu ? "no menu starts at its offset"
          : probe.status == MenuProbeStatus::Damaged  ? DamageText(probe)
                                                      : "the menu's end byte is missing";
      PrintError(what + " is damaged, not extracted: " + why);
      return false;
    }
    // The menu ends with its end byte, which the reader stops in front of.
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Length is end position + 1 − offset. For example, offset 1000 with the end byte at 1499
    // copies 500 bytes.
    if (!ReadFileRange(package_, offset, probe.report.endPosition + 1 - offset, bytes, error)) {
      PrintError("cannot read " + what + ": " + error);
      return false;
    }
    if (!WriteFileReplacing(target, bytes, fs::perms(0644), error)) {
      PrintError("cannot write '" + Printable(target.string()) + "': " + error);
      return false;
    }
    // False here means only that standard output failed, since the file was already written.
    return WriteOutput(Printable(target.string()) + "\n");
  }

 private:
  fs::path package_;
  fs::path folder_;
  bool force_;
  std::string shown_;
  // UTF-8 names of entries already accepted in this run. A later entry with the same name is
  // refused.
  std::set<std::string> written_;
};

}  // namespace

int RunExtract(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption({"o", "output"}, "Folder to write the menus into.", "DIR");
  const QCommandLineOption forceOption({"f", "force"}, "Replace files that exist.");
  parser.addOption(outputOption);
  parser.addOption(forceOption);
  parser.addPositionalArgument("AUTORUN", "The autorun application to read.");
  parser.addPositionalArgument("NAME", "Names of the menus to write (default: all).", "[NAME...]");
  if (auto status = ParseCommandLine(parser, arguments, kExtractHelp)) return *status;
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return UsageError(kExtractHelp, "extract needs an autorun application");
  if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty()) {
    return UsageError(kExtractHelp, "extract needs the folder to write into: -o DIR");
  }

  const fs::path package = HostPath(positional.first());
  core::PackageIndex index;
  if (!ReadPackageTable(package, index)) return kExitFailure;
  std::vector<int> entries;
  // Names are resolved before the folder is made, so a wrong name leaves nothing created.
  if (!SelectEntries(index, positional.mid(1), "'" + package.string() + "'", entries)) {
    return kExitFailure;
  }

  const fs::path folder = HostPath(parser.value(outputOption));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // is_directory also catches a path that exists but is not a folder; when ec is clear, the
  // message names that case.
  if (ec || !fs::is_directory(folder)) {
    PrintError("cannot make the folder '" + folder.string() +
               "': " + (ec ? ec.message() : std::string("a file of that name exists")));
    return kExitFailure;
  }
  Extractor extractor(package, folder, parser.isSet(forceOption));
  bool allWritten = true;
  // Extract comes first in the &&, so every entry is tried even after an earlier failure.
  for (int entry : entries) allWritten = extractor.Extract(index, entry) && allWritten;
  return allWritten ? kExitSuccess : kExitFailure;
}

}  // namespace corvale::cli
