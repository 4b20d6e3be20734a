#include "setup/installer.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/formats/payload.h"
#include "icons/suiteicon.h"
#include "platform/clocktext.h"
#include "setup/fileassoc.h"
#include "setup/launchers.h"
#include "setup/setuplog.h"
#include "setup/setupstrings.h"
#include "setup/validation.h"

namespace corvale::setup {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMenuDescription = "Autorun Corvale Menu";
// The destination's root ("/") is never a folder to create; the search begins after it.
constexpr std::size_t kFirstSearchPosition = 2;

bool Fail(core::Prompter& prompter, const std::string& text) {
  prompter.ShowMessageBox(text, core::MessageKind::Error, core::MessageButtons::Ok,
                          kApplicationTitle);
  return false;
}

// Replaces target by a copy of source; a link at target is replaced, not followed.
bool CopyReplacing(const std::string& source, const std::string& target, std::string& error) {
  std::error_code ec;
  fs::remove(target, ec);
  fs::copy_file(source, target, ec);
  if (ec) error = "Could not copy " + source + " to " + target + ": " + ec.message();
  return !ec;
}

// Folder creation: each folder of the destination below the root, outer first; the ones
// missing are made and logged.
bool CreateDestinationFolders(const std::string& destination, SetupLog& log,
                              core::Prompter& prompter) {
  std::size_t position = kFirstSearchPosition;
  for (;;) {
    log.Line("Looking for Next Slash in " + destination);
    const std::size_t found = destination.find('/', position - 1);
    const std::size_t location = found == std::string::npos ? 0 : found + 1;
    log.Line("Slash Location: " + std::to_string(location));
    if (location == 0) return true;
    const std::string folder = destination.substr(0, found);
    log.Line("Looking at folder: " + folder);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) {
      log.Line("Creating folder: " + folder);
      if (!fs::create_directory(folder, ec) || ec) {
        return Fail(prompter, "Could not create the folder " + folder +
                                  (ec ? ": " + ec.message() : std::string()));
      }
      log.LogCreatedFolder(folder);
    }
    position = location + 1;
  }
}

// Makes folder and whichever of its parents are missing, outer first, each logged as created
// so that the uninstaller takes it back. A failure is left to the step that writes into it.
void CreateFoldersLogged(const std::string& folder, SetupLog& log) {
  fs::path path = fs::path(folder).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  std::vector<fs::path> missing;
  std::error_code ec;
  for (; path.has_relative_path(); path = path.parent_path()) {
    if (fs::exists(fs::symlink_status(path, ec))) break;
    missing.push_back(path);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) || ec) return;
    log.LogCreatedFolder(it->string());
  }
}

// The suite's icon in the user's hicolor theme, where the launchers' Icon= finds it: each size
// and the drawing, with every folder and file made logged.
bool InstallIcons(const std::string& dataHome, SetupLog& log, std::string& error) {
  const fs::path theme = fs::path(dataHome) / "icons" / "hicolor";
  const std::string name = icons::kThemedIconName;
  std::vector<std::pair<QString, fs::path>> files;
  for (const int size : icons::kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    files.emplace_back(icons::IconResource(size), theme / folder / "apps" / (name + ".png"));
  }
  files.emplace_back(icons::ScalableIconResource(), theme / "scalable" / "apps" / (name + ".svg"));
  for (const auto& [resource, path] : files) {
    CreateFoldersLogged(path.parent_path().string(), log);
    QFile source(resource);
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    std::error_code ec;
    fs::remove(path, ec);  // a link there is replaced, not followed
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) log.LogCreatedFile(path.string());  // logged once made, as the payload's files
    out.write(bytes.constData(), bytes.size());
    out.close();
    if (bytes.isEmpty() || !out) {
      error = "Could not write the icon " + path.string();
      return false;
    }
  }
  return true;
}

// What an earlier installation into the same folder made. This run's log replaces that one's,
// and what the earlier run made is taken over into it, so that the uninstall still removes it.
struct EarlierInstallation {
  std::vector<std::string> folders;
  std::vector<std::string> files;
};

EarlierInstallation ReadEarlierInstallation(const std::string& destination) {
  EarlierInstallation earlier;
  // Only a log that this folder's installation wrote: what it lists is removed by the uninstall.
  const OwnLog own = ReadOwnLog(destination + kLogFileName);
  const std::optional<std::vector<std::string>>& lines = own.lines;
  if (!lines || LookupLogValue(*lines, kInstallationPathKey) != destination) return earlier;
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string path = LookupLogValue(*lines, CreatedFolderKey(n));
    if (path.empty()) break;
    if (path.front() == '/' && fs::is_directory(fs::symlink_status(path, ec))) {
      earlier.folders.push_back(path);
    }
  }
  for (int n = 1;; ++n) {
    const std::string path = LookupLogValue(*lines, CreatedFileKey(n));
    if (path.empty()) break;
    if (path.front() == '/' && fs::exists(fs::symlink_status(path, ec))) {
      earlier.files.push_back(path);
    }
  }
  return earlier;
}

// The log in TEMP: removed once its copy is in the destination; a run that stopped part-way
// leaves it, as the list of what was made before the stop.
struct TemporaryLog {
  SetupLog log;
  bool copied = false;
  ~TemporaryLog() {
    log.Close();
    std::error_code ec;
    if (copied && !log.path().empty()) fs::remove(log.path(), ec);
  }
};

// The payload's first file, the installed copy, would land on the running setup program itself
// and replace it with a copy that carries nothing.
bool WouldReplaceItself(const std::string& executable, const std::string& folder,
                        core::Prompter& prompter) {
  std::error_code ec;
  const fs::path self = fs::path(folder) / kSetupFileName;
  if (!fs::equivalent(self, executable, ec) || ec) return false;
  Fail(prompter, "The files cannot be written into " + folder +
                     ": they would replace this setup program itself. Choose another folder.");
  return true;
}

}  // namespace

std::string LocalTimestamp() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  return (platform::ClockDateText(locale, now.date()) + " " +
          platform::ClockTimeText(locale, now.time()))
      .toStdString();
}

std::string InstalledEditor(const std::string& destination) {
  return WithTrailingBackslash(destination) + kEditorFileName;
}

std::string InstalledSample(const std::string& destination) {
  return WithTrailingBackslash(destination) + kSampleFileName;
}

bool InstallSoftware(const InstallChoices& choices, const SetupEnvironment& environment,
                     core::Prompter& prompter, const ProgressReport& progress) {
  const SetupFolders& folders = environment.folders;
  const auto now = environment.timestamp ? environment.timestamp : LocalTimestamp;
  auto report = [&progress](int position) {
    if (progress) progress(position);
  };

  TemporaryLog temporary;
  SetupLog& log = temporary.log;
  if (!log.OpenTemporary(folders.temp)) {
    return Fail(prompter, "Could not create a log in " + folders.temp + ".");
  }
  log.SetEcho(environment.logged);
  log.Line("Setup start: " + now());
  const std::string desktop = WithTrailingBackslash(folders.desktop);
  log.Line("Desktop directory detected as: " + desktop);

  const std::string destination = WithTrailingBackslash(TrimmedEntry(choices.destination));
  log.Line("Installation Path: " + destination);
  if (destination.front() != '/') {
    prompter.ShowMessageBox(kInvalidPathText, core::MessageKind::Error, core::MessageButtons::Ok,
                            kApplicationTitle);
    log.Line(kInvalidPathText);
    return false;
  }
  log.Line("Beginning folder creation");
  report(5);
  const EarlierInstallation earlier = ReadEarlierInstallation(destination);
  // Made before anything of this run, they come first: the uninstall takes folders back in the
  // reverse order.
  for (const std::string& folder : earlier.folders) log.LogCreatedFolder(folder);
  if (!CreateDestinationFolders(destination, log, prompter)) return false;

  report(20);
  log.Line("Beginning File Extraction, please wait...");
  if (WouldReplaceItself(environment.executable, destination, prompter)) return false;
  std::string error;
  if (!core::ExtractPayload(
          environment.executable, destination,
          [&log](const std::string& path) { log.LogCreatedFile(path); }, &error)) {
    return Fail(prompter, error);
  }
  log.Line("File extraction complete.");
  report(40);

  const std::string groupFolder = WithTrailingBackslash(
      WithTrailingBackslash(folders.applications) + TrimmedEntry(choices.group));
  // The applications folder, where the session never made it, is logged before its group.
  CreateFoldersLogged(fs::path(groupFolder).parent_path().parent_path().string(), log);
  log.LogCreatedFolder(groupFolder);
  if (!CreateGroupFolder(groupFolder, error)) return Fail(prompter, error);
  report(60);

  for (std::size_t i = 0; i < kShortcuts.size(); ++i) {
    const ShortcutSpec& shortcut = kShortcuts[i];
    const std::string link = groupFolder + shortcut.caption + ".desktop";
    if (!CreateShortcut(destination + shortcut.targetFile, link, shortcut.caption,
                        shortcut.arguments, shortcut.categories, error)) {
      return Fail(prompter, error);
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(link, ec))) {
      log.LogCreatedFile(link);
      if (choices.desktop[i] && shortcut.offered) {
        const std::string copy = desktop + shortcut.caption + ".desktop";
        CreateFoldersLogged(desktop, log);  // a desktop folder the session never made
        if (!CopyToDesktop(link, copy, error)) return Fail(prompter, error);
        log.LogCreatedFile(copy);
      }
    }
    report(65 + 5 * static_cast<int>(i + 1));
  }
  if (!InstallIcons(folders.dataHome, log, error)) return Fail(prompter, error);

  if (choices.associate) {
    const AssociationFolders associationFolders{folders.dataHome, folders.configHome};
    for (const std::string& folder : FoldersOfAssociation(associationFolders)) {
      CreateFoldersLogged(folder, log);
    }
    if (!AssociateExtension(".mnu", InstalledEditor(destination), kMenuDescription,
                            associationFolders, error)) {
      return Fail(prompter, error);
    }
    log.Line("Created association: .mnu");
  }

  for (const std::string& file : earlier.files) {
    std::error_code ec;
    if (!log.ListsCreatedFile(file) && fs::exists(fs::symlink_status(file, ec))) {
      log.LogCreatedFile(file);
    }
  }

  report(100);
  log.Line("Setup End: " + now());
  log.Close();
  if (!CopyReplacing(log.path(), destination + kLogFileName, error)) return Fail(prompter, error);
  temporary.copied = true;
  return true;
}

bool CarriesPayload(const SetupEnvironment& environment) {
  return core::ReadTrailerMarker(environment.executable) == core::kPayloadReady;
}

void RefuseExtraction(core::Prompter& prompter) {
  Fail(prompter,
       "This copy of the setup program carries no files to extract: it is the uninstaller that "
       "the installation left behind.");
}

bool ExtractOnly(const SetupEnvironment& environment, core::Prompter& prompter) {
  // An installed copy ends in "INSTSTAT": what stands before its trailer is no payload.
  if (!CarriesPayload(environment)) {
    RefuseExtraction(prompter);
    return false;
  }
  const std::string folder = FolderOf(environment.executable);
  if (WouldReplaceItself(environment.executable, folder, prompter)) return false;
  std::string error;
  if (!core::ExtractPayload(environment.executable, folder, nullptr, &error)) {
    return Fail(prompter, error);
  }
  prompter.ShowMessageBox("Files extracted to:\r\r" + folder, core::MessageKind::Information,
                          core::MessageButtons::Ok, kApplicationTitle);
  return true;
}

}  // namespace corvale::setup
