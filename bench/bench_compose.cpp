// corvale compose of an 800 x 600 menu with 20 three-state graphical buttons, from its JSON and
// PNG pictures, against the core writer alone saving the same menu with the pictures already in
// memory. Target: the whole program, start to end, within 1.2 times the writer. The program's
// processor time is shown too: on a busy machine its wall time also counts waiting for a core.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/foundation/pngcodec.h"
#include "core/foundation/utils.h"
#include "support/menu_fixtures.h"

extern char** environ;

namespace {

using namespace corvale::core;
namespace fx = corvale::testing::menus;
namespace fs = std::filesystem;

constexpr int kPaletteIndex = 10;
constexpr int kButtons = 20;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 48;

// An 800 x 600 background with a see-through border and holes.
Bitmap Background() { return fx::BackgroundWithHoles(800, 600, kPaletteIndex, 12, 60, 1); }

// A frame as compose reads it: the fourth byte of a pixel is 255 - alpha.
void PutFramePng(const fs::path& path, const Bitmap& frame) {
  RgbaImage image{frame.width, frame.height, {}};
  image.rgba.reserve(frame.pixels.size() * 4);
  for (std::uint32_t pixel : frame.pixels) {
    image.rgba.insert(
        image.rgba.end(),
        {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
         static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(255 - (pixel >> 24))});
  }
  fx::PutFileBytes(path, EncodePng(image));
}

struct Fixture {
  fx::ScratchFolder scratch;
  TZVMenu menu;
  std::string json;

  Fixture() {
    menu.title = "Benchmark";
    menu.transparentColour = kPaletteIndex;
    menu.objects[0].frames.Set(ImageState::Up, 0, Background());
    PutFramePng(scratch.path() / "background.png", *menu.Background());
    std::string objects,
        images = R"({"object": 0, "state": 0, "frame": 0, "picture": "background.png"})";
    menu.SetObjectCount(kButtons);
    static constexpr const char* kStates[] = {"up", "active", "down"};
    for (int n = 1; n <= kButtons; ++n) {
      TZVButton& button = menu.Object(n);
      button.left = 20 + (n - 1) % 4 * 190;
      button.top = 40 + (n - 1) / 4 * 100;
      button.width = kButtonWidth;
      button.height = kButtonHeight;
      button.exitOnClick = n == kButtons ? -1 : 0;
      button.command = n == kButtons ? "" : "setup.exe";
      const std::string number = std::to_string(n);
      objects += std::string(n > 1 ? "," : "") + R"({"kind": 0, "left": )" +
                 std::to_string(button.left) + R"(, "top": )" + std::to_string(button.top) +
                 R"(, "width": 160, "height": 48, "command": ")" + button.command +
                 R"(", "exitOnClick": )" + std::to_string(button.exitOnClick) +
                 R"(, "caption": "", "accessoryImage": null})";
      for (int state = 0; state < 3; ++state) {
        const std::string name = "button-" + number + "-" + kStates[state] + ".png";
        button.frames.Set(static_cast<ImageState>(state), 0,
                          fx::GradientPicture(kButtonWidth, kButtonHeight,
                                              static_cast<std::uint32_t>(10 * n + state)));
        PutFramePng(scratch.path() / name, *button.frames.Get(static_cast<ImageState>(state), 0));
        images += R"(, {"object": )" + number + R"(, "state": )" + std::to_string(state) +
                  R"(, "frame": 0, "picture": ")" + name + R"("})";
      }
    }
    json = R"({"menu": {"title": "Benchmark", "transparentColour": 10, "defaultMenuImage": null},
               "objects": [)" +
           objects + R"(], "images": [)" + images + "]}";
    const fs::path jsonPath = scratch.path() / "menu.json";
    fx::PutFileBytes(jsonPath, std::vector<std::uint8_t>(json.begin(), json.end()));
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// Runs the program to its end; true when it ended with status 0. cpuSeconds: the processor time
// it took (user and system), which a machine busy with other work does not inflate.
bool RunToEnd(const std::vector<std::string>& arguments, double& cpuSeconds) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ComposeProgram(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string folder = f.scratch.path().string();
  const std::vector<std::string> arguments = {
      CORVALE_TOOL, "compose", folder + "/menu.json", "-o", folder + "/composed.mnu", "--force"};
  double cpuSeconds = 0;
  for (auto _ : state) {
    if (!RunToEnd(arguments, cpuSeconds)) state.SkipWithError("corvale compose failed");
  }
  // The program's own processor time per run, to set beside the writer's CPU column.
  state.counters["program_cpu_ms"] =
      benchmark::Counter(cpuSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposeProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CoreWriterAlone(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    SilentPrompter prompter;
    MenuStream stream(prompter, "Bench");
    if (!WriteMenuFile(stream, f.menu, {}, f.scratch.Folder(), "written.mnu")) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_CoreWriterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
