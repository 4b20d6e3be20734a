// The player: start-up of a built autorun to its first painted frame against a minimal Qt
// program showing one picture, both real processes on the offscreen platform; loading a
// sub-menu in the window against inflating its frames alone; and the first Active picture of a
// button once the pointer comes over it. Targets: start-up within 1.5 times the minimal
// program, the sub-menu within 1.3 times the inflation.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zlib.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/formats/package.h"
#include "core/foundation/imageblock.h"
#include "player/menuwindow.h"
#include "player/pictures.h"
#include "support/menu_fixtures.h"

extern char** environ;

namespace {

using namespace corvale;
namespace fx = corvale::testing::menus;
namespace fs = std::filesystem;

constexpr int kButtons = 20;

// An 800 x 600 menu with a see-through border and holes and 20 graphical buttons with a frame
// in each of Up, Active and Down; the last one exits. The clock label is optional: its font is
// a large part of a start-up.
core::TZVMenu BenchMenu(const std::string& title, bool clock = true) {
  core::TZVMenu menu = fx::MakeMenu(10);
  menu.title = title;
  menu.showTime = clock ? 1 : 0;
  menu.screenPosition = 0;
  menu.animateCaption = 0;
  menu.accessoryArea = {600, 500, 180, 80};
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             fx::BackgroundWithHoles(800, 600, 10, 12, 40, 1));
  menu.SetObjectCount(kButtons);
  for (int n = 1; n <= kButtons; ++n) {
    core::TZVButton& button = menu.Object(n) = fx::MakeObject(core::ObjectKind::GraphicalButton, n);
    button.left = 20 + 190 * ((n - 1) % 4);
    button.top = 20 + 95 * ((n - 1) / 4);
    button.width = 150;
    button.height = 48;
    button.requiresViewer = 0;
    button.frames.Clear();
    for (int state = 0; state < 3; ++state) {
      button.frames.Set(static_cast<core::ImageState>(state), 0,
                        fx::GradientPicture(150, 48, static_cast<std::uint32_t>(10 * n + state)));
    }
    if (n == kButtons) {
      button.command.clear();
      button.exitOnClick = -1;
    }
  }
  return menu;
}

// The environment of this process with the given variables set.
std::vector<std::string> Environment(const std::vector<std::string>& set) {
  std::vector<std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& s : set) {
      replaced = replaced || text.compare(0, s.find('=') + 1, s, 0, s.find('=') + 1) == 0;
    }
    if (!replaced) all.push_back(text);
  }
  all.insert(all.end(), set.begin(), set.end());
  return all;
}

// Runs a program to its end; true when it ended with status 0.
bool RunToEnd(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
  std::vector<char*> argv, envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  // The offscreen platform's complaints (no window masks) stay out of the report.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A disc with the autorun built by the corvale tool from the benchmark menu, and the menu's
// background as a PNG file for the minimal program.
struct StartupDisc {
  fx::ScratchFolder scratch;
  fs::path disc = scratch.path() / "disc";
  fs::path runtime = scratch.path() / "runtime";
  fs::path picture = scratch.path() / "background.png";
  std::vector<std::string> env;
  bool ok = false;

  explicit StartupDisc(bool clock) {
    fs::create_directories(disc);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const core::TZVMenu menu = BenchMenu("Start-up", clock);
    const fs::path menuFile = scratch.path() / "main.mnu";
    fx::PutFileBytes(menuFile, fx::SaveMenuBytes(menu));
    env = Environment({"QT_QPA_PLATFORM=offscreen", "CORVALE_EXIT_ON_FIRST_PAINT=1",
                       "SDL_AUDIODRIVER=dummy", "CORVALE_DISC_ROOT=" + disc.string(),
                       "XDG_RUNTIME_DIR=" + runtime.string()});
    // The player as built here runs on the system's Qt: no runtime folder goes with it.
    ok = RunToEnd({CORVALE_TOOL, "build", "--system-qt", "-o", (disc / "Start").string(),
                   "--template", CORVALE_PLAYER, menuFile.string()},
                  env) &&
         player::FrameImage(*menu.Background()).save(QString::fromStdString(picture.string()));
  }
};

StartupDisc& Startup(bool clock) {
  static StartupDisc withClock(true);
  static StartupDisc withoutClock(false);
  return clock ? withClock : withoutClock;
}

void BM_PlayerStartToFirstPaint(benchmark::State& state, bool clock) {
  StartupDisc& disc = Startup(clock);
  if (!disc.ok) state.SkipWithError("the autorun could not be built");
  const std::vector<std::string> command{(disc.disc / "Start").string()};
  for (auto _ : state) {
    if (!RunToEnd(command, disc.env)) state.SkipWithError("the autorun did not end cleanly");
  }
}
BENCHMARK_CAPTURE(BM_PlayerStartToFirstPaint, WithClock, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_PlayerStartToFirstPaint, WithoutClock, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: a Qt Widgets program that shows the same background and nothing else.
void BM_MinimalQtProgramToFirstPaint(benchmark::State& state) {
  StartupDisc& disc = Startup(false);
  if (!disc.ok) state.SkipWithError("the picture could not be written");
  const std::vector<std::string> command{CORVALE_BASELINE, disc.picture.string()};
  for (auto _ : state) {
    if (!RunToEnd(command, disc.env)) state.SkipWithError("the minimal program failed");
  }
}
BENCHMARK(BM_MinimalQtProgramToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The player and the floor taken in turns, so that the load of a shared machine falls on both
// alike; the ratio counter is the figure to read.
void BM_PlayerOverMinimalProgram(benchmark::State& state, bool clock) {
  StartupDisc& disc = Startup(clock);
  StartupDisc& floor = Startup(false);
  if (!disc.ok || !floor.ok) state.SkipWithError("the autorun could not be built");
  const std::vector<std::string> player{(disc.disc / "Start").string()};
  const std::vector<std::string> minimal{CORVALE_BASELINE, floor.picture.string()};
  using Clock = std::chrono::steady_clock;
  Clock::duration playerTime{}, minimalTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!RunToEnd(player, disc.env)) state.SkipWithError("the autorun did not end cleanly");
    const auto middle = Clock::now();
    if (!RunToEnd(minimal, floor.env)) state.SkipWithError("the minimal program failed");
    playerTime += middle - start;
    minimalTime += Clock::now() - middle;
  }
  const double playerMs = std::chrono::duration<double, std::milli>(playerTime).count();
  const double minimalMs = std::chrono::duration<double, std::milli>(minimalTime).count();
  const double runs = static_cast<double>(state.iterations());
  state.counters["player_ms"] = playerMs / runs;
  state.counters["minimal_ms"] = minimalMs / runs;
  state.counters["ratio"] = minimalMs > 0 ? playerMs / minimalMs : 0;
}
BENCHMARK_CAPTURE(BM_PlayerOverMinimalProgram, WithClock, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_PlayerOverMinimalProgram, WithoutClock, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

// The window over a package holding a small start menu and the benchmark menu as a sub-menu.
struct SubMenuWindow {
  fx::ScratchFolder scratch;
  core::SilentPrompter prompter;
  core::TZVMenu subMenu = BenchMenu("Sub-menu");
  std::unique_ptr<player::TfrmMenuCls> window;
  std::vector<std::vector<std::uint8_t>> deflated;  // each frame of the sub-menu at level 9
  std::vector<std::vector<std::uint8_t>> inflated;  // buffers of the frames' sizes

  SubMenuWindow() {
    core::TZVMenu start = fx::MakeMenu(10);
    start.title = "Start";
    start.animateCaption = 0;
    fx::PutFileBytes(scratch.path() / "main.mnu", fx::SaveMenuBytes(start));
    fx::PutFileBytes(scratch.path() / "sub.mnu", fx::SaveMenuBytes(subMenu));
    std::vector<std::uint8_t> templateBytes = {0x7F, 'E', 'L', 'F'};
    templateBytes.resize(4096, 0);
    core::MenuStream stream(prompter, "Bench");
    core::WritePackageFromTemplate(
        stream, templateBytes,
        {(scratch.path() / "main.mnu").string(), (scratch.path() / "sub.mnu").string()},
        scratch.path().string(), "Autorun");
    stream.CloseMenuStream();

    player::PlayerEnvironment environment;
    environment.executablePath = scratch.path() / "Autorun";
    environment.volumeRoot = scratch.path();
    environment.endApplication = [] {};
    window = std::make_unique<player::TfrmMenuCls>(prompter, std::move(environment));
    window->Form_Load();

    for (const core::TZVButton& object : subMenu.objects) {
      for (int s = 0; s < core::kImageStates; ++s) {
        const auto imageState = static_cast<core::ImageState>(s);
        for (int f = 0; f < object.frames.CountFrames(imageState); ++f) {
          const core::Bitmap* frame = object.frames.Get(imageState, f);
          const auto size = static_cast<uLong>(frame->pixels.size() * 4);
          uLongf length = compressBound(size);
          std::vector<std::uint8_t> out(length);
          compress2(out.data(), &length, reinterpret_cast<const Bytef*>(frame->pixels.data()), size,
                    Z_BEST_COMPRESSION);
          out.resize(length);
          deflated.push_back(std::move(out));
          inflated.emplace_back(size);
        }
      }
    }
  }
};

SubMenuWindow& SubMenu() {
  static SubMenuWindow fixture;
  return fixture;
}

// What a click on a sub-menu button does to the window: LoadMenu, then the controls of the
// menu before are deleted.
void BM_LoadSubMenu(benchmark::State& state) {
  SubMenuWindow& f = SubMenu();
  for (auto _ : state) {
    f.window->LoadMenu("sub.mnu");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (f.window->Menu().objectCount != kButtons || f.window->CurrentMenuName() != "sub.mnu") {
    state.SkipWithError("the sub-menu did not load");
  }
}
BENCHMARK(BM_LoadSubMenu)->Unit(benchmark::kMillisecond);

// A pointer that first comes over a button of a freshly loaded menu: the button's Active
// picture made ready (inflated where it was still deflated) and shown. The menu is given a
// moment first, as a user's hand would.
void BM_FirstActivePicture(benchmark::State& state) {
  SubMenuWindow& f = SubMenu();
  constexpr int kHovered = 5;
  for (auto _ : state) {
    state.PauseTiming();
    f.window->LoadMenu("sub.mnu");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents();
    state.ResumeTiming();
    f.window->picButton_MouseMove(kHovered);
  }
  if (f.window->ActiveObject() != kHovered ||
      f.window->ImageControl(kHovered)->Tag() != static_cast<int>(core::ImageState::Active)) {
    state.SkipWithError("the button did not show its Active picture");
  }
}
BENCHMARK(BM_FirstActivePicture)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The floor: inflating the sub-menu's frames into buffers that already exist.
// The floor: the same frames inflated with nothing else done, by the whole-buffer inflater the
// menu reader uses (the figure to compare with) and by zlib's own uncompress for reference.
void BM_InflateSubMenuFramesAlone(benchmark::State& state, bool wholeBuffer) {
  SubMenuWindow& f = SubMenu();
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.deflated.size(); ++i) {
      if (wholeBuffer) {
        core::InflateExact(f.deflated[i], f.inflated[i]);
      } else {
        uLongf length = static_cast<uLongf>(f.inflated[i].size());
        uncompress(f.inflated[i].data(), &length, f.deflated[i].data(),
                   static_cast<uLong>(f.deflated[i].size()));
      }
    }
    benchmark::DoNotOptimize(f.inflated.data());
  }
  state.counters["frames"] = static_cast<double>(f.deflated.size());
}
BENCHMARK_CAPTURE(BM_InflateSubMenuFramesAlone, WholeBuffer, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InflateSubMenuFramesAlone, Zlib, false)->Unit(benchmark::kMillisecond);

// The offscreen platform cannot cut windows to a shape and says so at every menu.
void QuietAboutMasks(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (!message.contains(QLatin1String("window masks"))) {
    fprintf(stderr, "%s\n", qPrintable(message));
  }
  (void)type;
}

}  // namespace

int main(int argc, char** argv) {
  // The window is drawn off screen, here and in the programs started above.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  qInstallMessageHandler(QuietAboutMasks);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
