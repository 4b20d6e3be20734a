/*
 * Builds button commands from the wizard's page inputs by action, moves the wizard between its
 * pages, and maps a host path picked with "Browse..." to a backslash path on the disc. For paths,
 * DiscPathForChoice first tries Below against the menu's folder, then against the volume root that
 * VolumeRootOf finds. WindowsForm turns whichever relative path results into the leading-backslash
 * form.
 */
#include "editor/dialogs/buttonprops/btnwizrules.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "core/foundation/cp1252.h"

namespace corvale::editor {

namespace {

namespace fs = std::filesystem;

// Compares the last four bytes case-insensitively through LowerCp1252, so "Sub.MNU" counts; a text
// shorter than four bytes never does.
bool EndsWithMnu(std::string_view text) {
  return text.size() >= 4 && core::LowerCp1252(text.substr(text.size() - 4)) == ".mnu";
}

// Joins the parts with backslashes after one leading backslash and skips empty and "." parts, so
// "docs/a.txt" gives "\docs\a.txt". An empty relative path gives "\", which already ends in a
// backslash for a folder, and out is never empty when back() is read.
std::string WindowsForm(const fs::path& relative, bool folder) {
  std::string out = "\\";
  bool first = true;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name.empty() || name == ".") continue;
    if (!first) out += '\\';
    out += name;
    first = false;
  }
  if (folder && out.back() != '\\') out += '\\';
  return out;
}

// The relative path of `path` below `root`, or nothing when it lies outside.
std::optional<fs::path> Below(const fs::path& path, const fs::path& root) {
  // lexically_relative gives an empty path when the two cannot be related, "." when they are equal
  // and a path starting with ".." when path is not inside root. The equal case maps to an empty
  // path, which WindowsForm renders as "\".
  const fs::path relative = path.lexically_relative(root);
  if (relative.empty()) return std::nullopt;
  if (relative == ".") return fs::path();
  if (*relative.begin() == "..") return std::nullopt;
  return relative;
}

}  // namespace

std::string WizardCommand(WizardAction action, const WizardTarget& input) {
  switch (action) {
    case WizardAction::OpenDocument:
    case WizardAction::StartApplication:
      return input.target;
    case WizardAction::OpenFolder:
      // Avoids doubling a trailing backslash; an empty target becomes "\".
      if (!input.target.empty() && input.target.back() == '\\') return input.target;
      return input.target + "\\";
    case WizardAction::InternetSite:
      return input.address;
    case WizardAction::SubMenu:
      // "sub" becomes "sub.mnu", and "Sub.MNU" is kept as it is.
      return EndsWithMnu(input.target) ? input.target : input.target + ".mnu";
    case WizardAction::ShowMessage: {
      // The "$" prefix opens a message command, so "a\r\nb" becomes "$", "a", the two pilcrow
      // bytes and then "b".
      std::string command = "$";
      for (char c : input.message) {
        if (c == '\r') {
          command += "\xC2\xB6";  // the pilcrow, byte 0xB6 once stored
        } else if (c != '\n') {
          command += c;
        }
      }
      return command;
    }
    case WizardAction::NoActionSound:
      return "*";
    case WizardAction::SendEmail:
      // The subject is appended without any escaping, and only when it is not empty.
      return "mailto:" + input.address +
             (input.subject.empty() ? std::string() : "?Subject=" + input.subject);
    case WizardAction::NoAction:
    case WizardAction::ExitButton:
      return {};
  }
  return {};
}

int WizardForward(WizardAction action, int step) {
  // SubMenu skips page 1, going from step 0 straight to step 2.
  if (action == WizardAction::SubMenu && step == 0) return 2;
  const int next = step + 1;
  // The two no-action choices finish from page 1 instead of showing page 2; every other action
  // goes from 1 to 2 and then to 3.
  if ((action == WizardAction::NoActionSound || action == WizardAction::NoAction) && next == 2) {
    return kWizardFinishStep;
  }
  return next;
}

int WizardBack(WizardAction action, int step) {
  // Mirrors the SubMenu skip; step 0 stays at 0.
  if (action == WizardAction::SubMenu && step == 2) return 0;
  return step > 0 ? step - 1 : 0;
}

std::string VolumeRootOf(std::string_view hostPath) {
  // First climbs to the nearest part that exists, then keeps climbing while the parent is on the
  // same st_dev. The last directory on that device is the mount point, so /mnt/usb/dir/file on a
  // device mounted at /mnt/usb gives "/mnt/usb".
  fs::path path = fs::absolute(fs::path(hostPath)).lexically_normal();
  struct stat info {};
  // The nearest part that exists says which device the path is on.
  while (::stat(path.c_str(), &info) != 0 && path.has_relative_path()) path = path.parent_path();
  const dev_t device = info.st_dev;
  while (path.has_relative_path()) {
    struct stat parent {};
    if (::stat(path.parent_path().c_str(), &parent) != 0 || parent.st_dev != device) break;
    path = path.parent_path();
  }
  return path.string();
}

std::string DiscPathForChoice(std::string_view hostPath, std::string_view menuFolder, bool folder) {
  const fs::path path = fs::absolute(fs::path(hostPath)).lexically_normal();
  // An empty menu folder, or a path outside it, falls through to the volume root.
  if (!menuFolder.empty()) {
    const fs::path root = fs::absolute(fs::path(menuFolder)).lexically_normal();
    if (auto relative = Below(path, root)) return WindowsForm(*relative, folder);
  }
  const fs::path volume = fs::path(VolumeRootOf(path.string()));
  const auto relative = Below(path, volume);
  // When the path is not lexically below its volume root, its relative_path is used, which means
  // its path from the file-system root.
  return WindowsForm(relative ? *relative : path.relative_path(), folder);
}

}  // namespace corvale::editor
