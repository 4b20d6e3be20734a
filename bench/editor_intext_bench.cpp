// Texts edited in place. Ending the edit of a 250 x 100 placed text (store, render, snapshot,
// show) against rendering that text alone, in a loop of its own and after the same typing as
// the ending; picking a shadow colour on a menu of 100 buttons that all carry accessory texts,
// its texts rendered on both cores against one after another.
// Run: build/bin/corvale_editor_intext_bench --benchmark_repetitions=10
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <chrono>
#include <ctime>

#include "core/formats/menufile.h"
#include "editor/canvas/menucanvas.h"
#include "editor/document/menuedit.h"
#include "editor/document/undo.h"
#include "editor/editing/canvaseditor.h"
#include "editor/editing/menutexts.h"
#include "richtext/renderpng.h"
#include "richtext/richedit.h"
#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

constexpr int kButtons = 100;
constexpr const char* kPlacedText =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs28 "
    "Welcome to the \\b\\cf1 menu\\b0\\cf0 of this disc.\\par\\qc Choose a button.\\par}";

// Object 1 a placed text 250 x 100; objects 2..101 graphical buttons, each with an accessory
// text; the accessory area 300 x 120.
core::TZVMenu TextMenu(int buttons = kButtons) {
  core::TZVMenu menu = testing::menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, testing::menus::GradientPicture(800, 600, 3));
  menu.accessoryArea = {480, 20, 300, 120};
  menu.accessoryShadow = 2;
  menu.SetObjectCount(buttons + 1);
  core::TZVButton& text = menu.Object(1);
  text = testing::menus::MakeObject(core::ObjectKind::PlacedText, 1);
  text.left = 20;
  text.top = 20;
  text.width = 250;
  text.height = 100;
  text.accessoryText = kPlacedText;
  for (int n = 2; n <= buttons + 1; ++n) {
    core::TZVButton& button = menu.Object(n);
    button = testing::menus::MakeObject(core::ObjectKind::GraphicalButton, n);
    button.left = 10 + (n % 15) * 50;
    button.top = 150 + (n / 15) * 40;
    button.accessoryText = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Button " +
                           std::to_string(n) + " opens \\b its program\\b0  from the disc.\\par}";
  }
  return menu;
}

struct Page {
  explicit Page(int buttons = kButtons)
      : stream(prompter, kEditorCaption), store(folder.path(), stream), edit(store) {
    slot.number = 1;
    slot.menu = TextMenu(buttons);
    canvas = std::make_unique<MenuCanvas>(1, slot.menu);
    EditingHooks hooks;
    hooks.currentDocument = [this] { return &slot; };
    hooks.canvasOf = [this](int) { return canvas.get(); };
    hooks.pumpMessages = [] { QCoreApplication::processEvents(); };
    editor = std::make_unique<CanvasEditor>(hooks, edit);
    edit.SetListener([this](DocumentSlot& s, const MenuChange& c) { editor->ShowChange(s, c); });
    editor->AttachCanvas(*canvas);
    canvas->resize(900, 700);
    canvas->ShowMenu();
    canvas->show();
    QCoreApplication::processEvents();
  }

  // Opens the editor on the placed text as it was first and types a mark at its end. What
  // typing leaves for the event loop (the editor's layout, repaints) runs before the click that
  // ends the edit arrives.
  void TypeIntoPlacedText() {
    slot.undoCount = 0;  // the same snapshot file each time
    slot.selectedObject = 1;
    // The same text each time: the typed mark would otherwise pile up over the iterations.
    slot.menu.Object(1).accessoryText = kPlacedText;
    editor->StartTextEditing(1);
    QTextCursor cursor = editor->RichAccEdit()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    QCoreApplication::processEvents();
  }

  testing::ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream stream;
  UndoStore store;
  MenuEdit edit;
  DocumentSlot slot;
  std::unique_ptr<MenuCanvas> canvas;
  std::unique_ptr<CanvasEditor> editor;
};

// A menu of ten buttons besides the text: its snapshot is part of ending the edit.
constexpr int kEditMenuButtons = 10;

// CPU time of the whole process (every thread) per iteration, next to the wall time, and the
// cores it had on average (CPU over wall time). On a shared machine the scheduler gives each
// session its share of the cores, whatever its number of threads: where cores_used stays near
// one, two threads had no second core to run on.
class ProcessCpu {
 public:
  ProcessCpu() : start_(std::clock()), wallStart_(std::chrono::steady_clock::now()) {}
  void Report(benchmark::State& state) const {
    const double ms = 1000.0 * static_cast<double>(std::clock() - start_) / CLOCKS_PER_SEC;
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart_)
            .count();
    state.counters["process_cpu_ms"] =
        benchmark::Counter(ms / static_cast<double>(state.iterations()));
    state.counters["cores_used"] = benchmark::Counter(wallMs > 0 ? ms / wallMs : 0);
  }

 private:
  std::clock_t start_;
  std::chrono::steady_clock::time_point wallStart_;
};

void BM_EndInPlaceEdit(benchmark::State& state) {
  Page page(kEditMenuButtons);
  for (auto _ : state) {
    state.PauseTiming();
    page.TypeIntoPlacedText();
    state.ResumeTiming();
    page.editor->FinishTextEditing();
    if (page.slot.undoCount != 1) state.SkipWithError("the edit was not stored");
  }
}
BENCHMARK(BM_EndInPlaceEdit)->Unit(benchmark::kMillisecond);

// The floor: the placed text rendered alone, in the menu's shadow colour and depth as ending
// the edit renders it (the colour changes how long the picture takes to compress).
void BM_RenderPlacedTextAlone(benchmark::State& state) {
  Page page(kEditMenuButtons);
  const core::TZVMenu& menu = page.slot.menu;
  const std::string rtf = menu.Object(1).accessoryText;
  for (auto _ : state) {
    benchmark::DoNotOptimize(richtext::RenderRichTextPng(
        rtf, 250, menu.accessoryBackColour.Colour(), menu.accessoryShadow, 100));
  }
}
BENCHMARK(BM_RenderPlacedTextAlone)->Unit(benchmark::kMillisecond);

// The floor again, measured as the edit is: each rendering follows what each ending follows
// (the editor opened, a mark typed, the events run), so that caches the editor's own work
// cools are cold for both. The text is the one ending the edit stores: the editor's own RTF
// of what it shows, with the typed mark.
void BM_RenderEditedTextAfterTyping(benchmark::State& state) {
  Page page(kEditMenuButtons);
  const core::TZVMenu& menu = page.slot.menu;
  for (auto _ : state) {
    state.PauseTiming();
    page.TypeIntoPlacedText();
    const std::string rtf = richtext::GetRichText(*page.editor->RichAccEdit());
    state.ResumeTiming();
    benchmark::DoNotOptimize(richtext::RenderRichTextPng(
        rtf, 250, menu.accessoryBackColour.Colour(), menu.accessoryShadow, 100));
    state.PauseTiming();
    page.editor->FinishTextEditing();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RenderEditedTextAfterTyping)->Unit(benchmark::kMillisecond);

// Every text of the 100-button menu: on both cores, and one after another.
void BM_MenuTextsBothCores(benchmark::State& state) {
  core::TZVMenu menu = TextMenu();
  const ProcessCpu cpu;
  for (auto _ : state) benchmark::DoNotOptimize(RenderMenuTexts(menu, 2));
  cpu.Report(state);
}
BENCHMARK(BM_MenuTextsBothCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuTextsOneAfterAnother(benchmark::State& state) {
  core::TZVMenu menu = TextMenu();
  const ProcessCpu cpu;
  for (auto _ : state) benchmark::DoNotOptimize(RenderMenuTexts(menu, 1));
  cpu.Report(state);
}
BENCHMARK(BM_MenuTextsOneAfterAnother)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole command: snapshot, every text rendered again on both cores, the page shown.
void BM_PickShadowColour(benchmark::State& state) {
  Page page;
  int step = 0;
  for (auto _ : state) {
    page.slot.undoCount = 0;
    page.editor->ApplyPickedColour(kShadowColourTarget, QColor(step++ % 2 == 0 ? 10 : 20, 30, 40),
                                   true);
  }
}
BENCHMARK(BM_PickShadowColour)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvale::editor
