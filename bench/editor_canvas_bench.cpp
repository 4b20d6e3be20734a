// The editor's canvas: showing a menu of 100 graphical buttons with 400 frames after a read or
// an undo, alone and to a painted canvas. Only the frames shown are turned into pixmaps.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>

#include "editor/canvas/menucanvas.h"
#include "support/menu_fixtures.h"

namespace {

using namespace corvale;
namespace fx = corvale::testing::menus;

constexpr int kObjects = 100;

// 800 x 600 background; 100 buttons of 70 x 30, each with Up frames 0 and 1, Active and Down.
core::TZVMenu HundredObjectMenu() {
  core::TZVMenu menu = fx::MakeMenu(10);
  menu.objects[0].frames.Set(core::ImageState::Up, 0, fx::GradientPicture(800, 600, 1));
  menu.accessoryArea = {500, 20, 280, 120};
  menu.SetObjectCount(kObjects);
  for (int n = 1; n <= kObjects; ++n) {
    core::TZVButton& object = menu.Object(n);
    object = fx::MakeObject(core::ObjectKind::GraphicalButton, n);
    object.width = 70;
    object.height = 30;
    object.left = 10 + 78 * ((n - 1) % 10);
    object.top = 160 + 42 * ((n - 1) / 10);
    const auto seed = static_cast<std::uint32_t>(n * 10);
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0, fx::GradientPicture(70, 30, seed));
    object.frames.Set(core::ImageState::Up, 1, fx::GradientPicture(70, 30, seed + 1));
    object.frames.Set(core::ImageState::Active, 0, fx::GradientPicture(70, 30, seed + 2));
    object.frames.Set(core::ImageState::Down, 0, fx::GradientPicture(70, 30, seed + 3));
  }
  return menu;
}

// What the event loop does after the read: the posted events (freed controls among them) run.
void ShowOnce(editor::MenuCanvas& canvas) {
  canvas.ShowMenu();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_ShowMenu_HundredObjects(benchmark::State& state) {
  core::TZVMenu menu = HundredObjectMenu();
  editor::MenuCanvas canvas(1, menu);
  canvas.resize(1024, 768);
  canvas.show();
  for (auto _ : state) ShowOnce(canvas);
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_ShowMenu_HundredObjects)->Unit(benchmark::kMillisecond);

// A menu opened into a new page: the page built, every control created, shown and painted.
void BM_NewPageShowMenu_HundredObjects(benchmark::State& state) {
  core::TZVMenu menu = HundredObjectMenu();
  for (auto _ : state) {
    editor::MenuCanvas canvas(1, menu);
    canvas.resize(1024, 768);
    ShowOnce(canvas);
    canvas.show();
    benchmark::DoNotOptimize(canvas.Canvas()->grab());
  }
}
BENCHMARK(BM_NewPageShowMenu_HundredObjects)->Unit(benchmark::kMillisecond);

void BM_ShowMenuAndPaint_HundredObjects(benchmark::State& state) {
  core::TZVMenu menu = HundredObjectMenu();
  editor::MenuCanvas canvas(1, menu);
  canvas.resize(1024, 768);
  canvas.show();
  for (auto _ : state) {
    ShowOnce(canvas);
    benchmark::DoNotOptimize(canvas.Canvas()->grab());
  }
}
BENCHMARK(BM_ShowMenuAndPaint_HundredObjects)->Unit(benchmark::kMillisecond);

}  // namespace
