// The editor's main window: opening a menu of 100 graphical buttons with 400 frames to a fully
// painted page, against the core reader alone on the same file. Target: within 1.5 times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPixmap>
#include <memory>
#include <string>

#include "core/formats/menufile.h"
#include "editor/canvas/menucanvas.h"
#include "editor/workspace/tmdiform1cls.h"
#include "support/menu_fixtures.h"

namespace {

using namespace corvale;
namespace fx = corvale::testing::menus;

constexpr int kObjects = 100;
constexpr const char* kMenuName = "hundred.mnu";

// 800 x 600 background; 100 buttons of 70 x 30, each with Up frames 0 and 1, Active and Down.
core::TZVMenu HundredObjectMenu() {
  core::TZVMenu menu = fx::MakeMenu(10);
  menu.title = "Hundred";
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             fx::BackgroundWithHoles(800, 600, 10, 12, 40, 1));
  menu.SetObjectCount(kObjects);
  for (int n = 1; n <= kObjects; ++n) {
    core::TZVButton& button = menu.Object(n) = fx::MakeObject(core::ObjectKind::GraphicalButton, n);
    // Ten columns with a pitch of 78 x 58. Button 1 sits at (10, 10), button 10 at (712, 10) and
    // button 100 at (712, 532). Its far corner, (782, 562), still lies inside the 800 x 600
    // background.
    button.left = 10 + 78 * ((n - 1) % 10);
    button.top = 10 + 58 * ((n - 1) / 10);
    button.width = 70;
    button.height = 30;
    button.frames.Clear();
    // Each button's frames use seeds 10n to 10n + 3, and the next button starts at 10n + 10. No
    // two of the 400 frames share a seed.
    const auto seed = static_cast<std::uint32_t>(10 * n);
    button.frames.Set(core::ImageState::Up, 0, fx::GradientPicture(70, 30, seed));
    button.frames.Set(core::ImageState::Up, 1, fx::GradientPicture(70, 30, seed + 1));
    button.frames.Set(core::ImageState::Active, 0, fx::GradientPicture(70, 30, seed + 2));
    button.frames.Set(core::ImageState::Down, 0, fx::GradientPicture(70, 30, seed + 3));
  }
  return menu;
}

// The menu file is written once, on the first call, through the static initialiser. Later calls
// return the same folder with the file already there.
const testing::ScratchFolder& MenuFolder() {
  static const testing::ScratchFolder folder;
  static const bool written = [] {
    testing::PutFileBytes(folder.path() / kMenuName, fx::SaveMenuBytes(HundredObjectMenu()));
    return true;
  }();
  (void)written;
  return folder;
}

// Every dialog hook returns at once with an empty result, the splash counts as gone, and the menu
// wizard reports that no new menu is being made. The window therefore never waits on a dialog
// while a menu opens.
class NoDialogs final : public editor::WorkspaceDialogs {
 public:
  void ShowSplash(QWidget*) override {}
  void CloseSplashAfter(int) override {}
  bool SplashGone() const override { return true; }
  void ShowTip(QWidget*, int, std::span<int>) override {}
  editor::StartChoice RunStartDialog(QWidget*, const std::string&, bool) override { return {}; }
  void ShowStatusNote(QWidget*, const std::string&) override {}
  void SetStatusNote(const std::string&, int) override {}
  std::optional<editor::ExpirySettings> RunExpiryDialog(QWidget*,
                                                        const editor::ExpirySettings&) override {
    return std::nullopt;
  }
  void RunBuildWizard(QWidget*, const std::string&, const std::string&) override {}
  void ShowAbout(QWidget*) override {}
  std::optional<editor::MenuProperties> RunMenuProperties(
      const editor::PropertiesContext&, const core::TZVMenu&,
      const editor::MenuPropertiesOptions&) override {
    return std::nullopt;
  }
  void RunMenuWizard(QWidget*, const std::function<int()>&, const std::function<void()>&,
                     bool& creatingNewMenu) override {
    creatingNewMenu = false;
  }
};

// Both file choosers return an empty path. The menu is opened only through OpenMenuFile with an
// explicit name and folder.
class NoFiles final : public editor::FileChooser {
 public:
  std::string ChooseMenuToOpen(QWidget*, const std::string&) override { return {}; }
  std::string ChooseMenuToSave(QWidget*, const std::string&, const std::string&) override {
    return {};
  }
};

void BM_ReadMenuCoreOnly(benchmark::State& state) {
  const std::string folder = MenuFolder().Folder();
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Bench");
  for (auto _ : state) {
    core::TZVMenu menu;
    if (!core::ReadMenuFile(stream, menu, kMenuName, folder, false)) {
      state.SkipWithError("the menu could not be read");
      // The break ends the loop after the first failure instead of timing failed reads.
      break;
    }
    benchmark::DoNotOptimize(menu.objectCount);
  }
}
BENCHMARK(BM_ReadMenuCoreOnly)->Unit(benchmark::kMillisecond);

void BM_OpenMenuToPaintedPage(benchmark::State& state) {
  const std::string folder = MenuFolder().Folder();
  testing::ScratchFolder program;
  core::SilentPrompter prompter;
  NoDialogs dialogs;
  NoFiles files;
  // Each window gets its settings file inside the scratch folder, which also serves as its program
  // and undo folder. Timer2 is ticked once by hand right after construction, so its work is done
  // before the first open and not left to the event loop.
  auto makeWindow = [&] {
    editor::WorkspaceEnvironment env;
    env.prompter = &prompter;
    env.dialogs = &dialogs;
    env.files = &files;
    env.programFolder = program.Folder();
    env.settingsPath = (program.path() / "bench.ini").string();
    env.undoFolder = program.Folder();
    auto window = std::make_unique<editor::TMDIForm1Cls>(std::move(env));
    window->Timer2_Timer();
    return window;
  };
  std::unique_ptr<editor::TMDIForm1Cls> window = makeWindow();
  for (auto _ : state) {
    if (!window->OpenMenuFile(kMenuName, folder)) {
      state.SkipWithError("the menu could not be opened");
      break;
    }
    // grab() renders the canvas widget into a pixmap, forcing a full paint. This is what makes the
    // timed span end at a painted page, not at a loaded menu.
    const QPixmap page = window->CanvasOf(window->currentSlot())->Canvas()->grab();
    benchmark::DoNotOptimize(page.cacheKey());
    state.PauseTiming();
    // Closing the slot and any window rebuild are paused out of the timing.
    window->CloseSlot();
    // Once the used slot count reaches one below kMaxDocumentSlots, a fresh window replaces this
    // one, and the unique_ptr destroys the old one. Each open thus always finds a slot.
    if (window->slotsUsed() >= editor::kMaxDocumentSlots - 1) window = makeWindow();
    state.ResumeTiming();
  }
  window->close();
}
BENCHMARK(BM_OpenMenuToPaintedPage)->Unit(benchmark::kMillisecond);

}  // namespace
