/*
 * Opens a package's table through core's reader for the list and extract commands, with core's
 * messages labelled by the file's path; EntryName makes a stored entry name printable.
 */
#include "cli/package_access.h"

#include "cli/package_names.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/fieldio.h"

namespace corvale::cli {

bool ReadPackageTable(const std::filesystem::path& path, core::PackageIndex& index) {
  const std::string shown = "'" + path.string() + "'";
  if (const std::string problem = ReadProblem(path); !problem.empty()) {
    PrintError("cannot open " + shown + ": " + problem);
    return false;
  }
  ToolPrompter prompter;
  prompter.SetSubject(path.string());
  core::MenuStream stream(prompter, "corvale");
  stream.ClearLoadError();
  const bool read = index.ReadPackageIndex(stream, path.string());
  const bool ok = read && !stream.LoadError();
  stream.CloseMenuStream();
  // The generic message is printed only when core showed none, so one fault never gives two
  // messages.
  if (!ok && prompter.MessagesShown() == 0) {
    PrintError(shown + ": the package table is damaged");
  }
  return ok;
}

std::string EntryName(const core::PackageIndex& index, int entry) {
  // The padding is trimmed first, then the Windows-1252 bytes are converted to UTF-8.
  return core::Cp1252ToUtf8(TrimTrailingBlanks(index.StoredName(entry)));
}

}  // namespace corvale::cli
