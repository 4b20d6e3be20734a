#pragma once

#include <string>
#include <string_view>

// The command wizard's rules: the commands its ten actions produce, its steps, and how a path
// chosen with "Browse..." becomes a path on the disc.
namespace corvale::editor {

enum class WizardAction {
  OpenDocument = 0,
  StartApplication = 1,
  OpenFolder = 2,
  InternetSite = 3,
  SubMenu = 4,
  ShowMessage = 5,
  NoActionSound = 6,
  NoAction = 7,
  SendEmail = 8,
  ExitButton = 9,
};
inline constexpr int kWizardActions = 10;
inline constexpr int kWizardFinishStep = 3;

// The edits of the third page, as UTF-8 (the dialog stores Windows-1252 later).
struct WizardTarget {
  std::string target;
  std::string address;
  std::string subject;
  std::string message;  // lines separated by CR LF
};

// The command an action produces (the message's CRs become the pilcrow, Windows-1252 byte
// 0xB6, which the player shows as a line break; its LFs go).
std::string WizardCommand(WizardAction action, const WizardTarget& input);

// The step after "&Next >>" / before "<< &Back" for the action (3: build the command and finish).
int WizardForward(WizardAction action, int step);
int WizardBack(WizardAction action, int step);

// What "Browse..." puts into the target edit for a chosen host path. A path inside the folder
// of the menu being edited (that folder becomes the disc's root) becomes "\" + its path from
// there; any other path its path from the root of its volume; both in Windows form. Folders end
// in "\". menuFolder may be empty (a menu not saved yet).
std::string DiscPathForChoice(std::string_view hostPath, std::string_view menuFolder, bool folder);

// The volume root of a host path: walk up while the device stays the same.
std::string VolumeRootOf(std::string_view hostPath);

}  // namespace corvale::editor
