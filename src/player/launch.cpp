/*
 * Runs the command of a menu button. LaunchButton copies the button, fills a LaunchContext from
 * the window, and passes both to core::InterpretCommand with a Services object that exposes the
 * window's drives, package, sounds and search window. A Shell request is started through the
 * environment's shellExecute, and its outcome goes back to core::InterpretShellResult, which picks
 * the final branch. That branch decides whether a message shows, another menu loads, or the window
 * exits or minimises. launchBusy_ blocks a second launch while one runs, and clickPlayed_ limits
 * the click sound to one per activation.
 */
#include <QApplication>

#include "core/foundation/cp1252.h"
#include "core/player/launchplan.h"
#include "core/player/soundfiles.h"
#include "platform/defaultapps.h"
#include "platform/versioninfo.h"
#include "player/menuwindow.h"
#include "player/searchwindow.h"

namespace corvale::player {

namespace {

// Interval for tmrARstr_, started only when a finished shell launch asks for its restore to be
// tracked.
constexpr int kRestoreCheckMs = 300;
constexpr int kExitDelayMs = 200;
// Number of message pumps after each click sound.
constexpr int kClickSoundPumps = 100;

// Any code other than normal or maximised, including unknown values, starts the program hidden.
platform::ShowState ShowStateOf(int showState) {
  switch (showState) {
    case core::kShowNormal:
      return platform::ShowState::Normal;
    case core::kShowMaximized:
      return platform::ShowState::Maximized;
    default:
      return platform::ShowState::Hidden;
  }
}

}  // namespace

// The launch unit's view of the window: drives, package, sounds, programs and the search window.
class TfrmMenuCls::Services final : public core::LaunchServices {
 public:
  Services(TfrmMenuCls& window, int buttonIndex) : window_(window), buttonIndex_(buttonIndex) {}

  const core::DriveTable& Drives() const override { return window_.drives_; }
  bool PackageHasEntry(std::string_view name) override {
    return window_.package_.PackageHasEntry(name);
  }
  void PlayClickSound(bool asynchronous) override { PlayClick(asynchronous); }
  // The address is ignored: every web target goes to the default browser program.
  std::string FindBrowser(std::string_view) override { return platform::DefaultBrowserProgram(); }
  std::string FindAssociatedProgram(std::string_view file) override {
    // A relative file name is resolved against the program folder's host path.
    const std::filesystem::path host =
        window_.drives_.ToHostPath(file, window_.drives_.ToHostPath(window_.programFolder_));
    return platform::DefaultProgramFor(host.string());
  }
  core::ProgramVersionInfo ProgramVersion(const std::string& programHostPath) override {
    core::ProgramVersionInfo info;
    info.productName = platform::GetVersionName(programHostPath, false);
    info.version = platform::GetVersionNumber(programHostPath, 3);
    return info;
  }

  void BeginWalk() override { window_.searchCancelled_ = false; }
  bool SearchCancelled() override { return window_.searchCancelled_; }
  // The first call creates the search window, wires its cancel callback to searchCancelled_, shows
  // it and pumps messages so it appears. Later calls only relabel it. The folder name is converted
  // from CP1252.
  void ShowSearchFolder(int, std::string_view windowsFolder) override {
    if (window_.searchWindow_ == nullptr) {
      window_.searchWindow_ =
          std::make_unique<TfrmSearchCls>(&window_, [this] { window_.searchCancelled_ = true; });
      window_.searchWindow_->lblDir()->setText(
          QString::fromStdString(core::Cp1252ToUtf8(windowsFolder)));
      window_.searchWindow_->show();
      window_.ProcessMessages();
      return;
    }
    window_.searchWindow_->lblDir()->setText(
        QString::fromStdString(core::Cp1252ToUtf8(windowsFolder)));
  }
  void PumpMessages() override { window_.ProcessMessages(); }
  // Destroying the window here means the next walk builds a fresh one with searchCancelled_ reset
  // by BeginWalk.
  void EndWalk(bool) override { window_.searchWindow_.reset(); }

  // The click sound of this activation, at most once.
  void PlayClick(bool asynchronous) {
    // A menu without built-in sounds plays no click at all, not even a sound file. clickPlayed_
    // then stays false.
    if (window_.menu_.builtInSounds == 0 || window_.clickPlayed_) return;
    window_.clickPlayed_ = true;
    const auto candidates =
        core::ClickSoundCandidates(window_.sourceFolder_, window_.currentMenuName_, buttonIndex_);
    if (auto file = core::FirstExistingSound(candidates, window_.drives_, true)) {
      window_.PlaySoundFile(*file, !asynchronous);
    } else {
      // Built-in sound 3 is used only when no candidate click file exists.
      window_.PlayBuiltInSound(3);
    }
    for (int i = 0; i < kClickSoundPumps; ++i) window_.ProcessMessages();
  }

  void PlayClick(core::ClickSoundMode mode) {
    if (mode != core::ClickSoundMode::None) PlayClick(mode == core::ClickSoundMode::Asynchronous);
  }

 private:
  TfrmMenuCls& window_;
  int buttonIndex_;
};

void TfrmMenuCls::LaunchButton(int n) {
  ProcessMessages();
  // Pending events are handled first. A re-entrant call or an n outside 1..objectCount does
  // nothing.
  if (launchBusy_ || n < 1 || n > menu_.objectCount) return;
  launchBusy_ = true;
  clickPlayed_ = false;
  // The menu may change under the launch (another menu opened): work on a copy.
  const core::TZVButton button = menu_.Object(n);

  core::LaunchContext context;
  context.programFolder = programFolder_;
  context.sourceFolder = sourceFolder_;
  context.currentMenuName = currentMenuName_;
  context.messageCaption = messageCaption_;
  context.applicationTitle = applicationTitle_;
  context.buttonIndex = n;
  context.builtInSounds = menu_.builtInSounds != 0;
  context.errorSwitches = errorSwitches_;
  context.currentFolder = drives_.ToHostPath(programFolder_);

  Services services(*this, n);
  core::LaunchRequest request = core::InterpretCommand(button, context, services);
  // Shows a box only when the request carries a message kind.
  const auto message = [this](const core::LaunchRequest& r) {
    if (r.messageKind) {
      prompter_.ShowMessageBox(r.messageText, *r.messageKind, core::MessageButtons::Ok,
                               messageCaption_);
    }
  };
  // When menuPresent is false, only the message shows. Otherwise the menu loads and launchBusy_ is
  // cleared before pumping, so clicks on the new menu are not dropped by the guard above. menu_ is
  // the new menu by the time its sound is chosen.
  const auto openMenu = [&](const core::LaunchRequest& r) {
    if (!r.menuPresent) {
      message(r);
      launchBusy_ = false;
      return;
    }
    LoadMenu(r.menuName);
    launchBusy_ = false;
    ProcessMessages();
    const auto candidates = core::MenuChangeSoundCandidates(sourceFolder_, r.menuName);
    if (auto file = core::FirstExistingSound(candidates, drives_)) {
      PlaySoundFile(*file, true);
    } else if (menu_.builtInSounds != 0) {
      PlayBuiltInSound(4);
    }
  };

  if (request.branch == core::LaunchBranch::Shell) {
    const core::ShellRequest& shell = request.shell;
    std::string target = shell.hostTarget.string();
    std::vector<std::string> arguments;
    // Precedence: a web address replaces the target and takes no arguments. Otherwise a document
    // becomes the only argument, or else the shell's own arguments are used.
    if (!shell.webAddress.empty()) {
      // The address goes to the default browser through its own launcher.
      target = shell.webAddress;
    } else if (!shell.hostDocument.empty()) {
      arguments.push_back(shell.hostDocument.string());
    } else {
      arguments = shell.hostArguments;
    }
    platform::LaunchResult result;
    // Without shellExecute the result stays default-constructed, and InterpretShellResult judges
    // that.
    if (environment_.shellExecute) {
      result =
          environment_.shellExecute(shell.verb, target, arguments, shell.hostWorkingFolder.string(),
                                    ShowStateOf(shell.showState));
    }
    ProcessMessages();
    services.PlayClick(request.clickSound);
    core::ShellResult answer{result.ok(), result.code};
    // The request is replaced here, so the switch below sees the branch after the launch.
    request = core::InterpretShellResult(button, shell, answer, context, services);
    if (request.branch == core::LaunchBranch::ShellFinished && request.shell.trackRestore) {
      // The started process's pid is polled through tmrARstr_.
      launchedProcess_ = result.pid;
      tmrARstr_->start(kRestoreCheckMs);
    }
  }

  switch (request.branch) {
    // NoAction, OpenMenu, MissingFile and NoViewer return before the exit or minimise tail.
    // Message and Empty reach it.
    case core::LaunchBranch::NoAction:
      if (request.noActionSound) PlaySoundFile(*request.noActionSound, true);
      launchBusy_ = false;
      return;
    case core::LaunchBranch::Message:
      services.PlayClick(request.clickSound);
      message(request);
      launchBusy_ = false;
      break;
    case core::LaunchBranch::OpenMenu:
      services.PlayClick(request.clickSound);
      openMenu(request);
      return;
    case core::LaunchBranch::Empty:
      services.PlayClick(request.clickSound);
      break;
    case core::LaunchBranch::Shell:
    case core::LaunchBranch::ShellFinished:
      break;
    case core::LaunchBranch::MissingFile:
      message(request);
      launchBusy_ = false;
      return;
    case core::LaunchBranch::NoViewer:
      openMenu(request);
      launchBusy_ = false;
      return;
  }

  // The tail: exit or minimise as the button says.
  ProcessMessages();
  // A button with no command gets its click here. PlayClick still plays at most once. launchBusy_
  // is cleared before timer2_ starts and the window closes.
  if (button.exitOnClick != 0) {
    if (button.command.empty()) services.PlayClick(true);
    hide();
    ProcessMessages();
    launchBusy_ = false;
    timer2_->start(kExitDelayMs);
    close();
    return;
  }
  if (button.minimizeOnClick != 0) showMinimized();
  ProcessMessages();
  launchBusy_ = false;
}

}  // namespace corvale::player
