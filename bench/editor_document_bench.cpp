// The editor's document layer: opening a menu into a slot against the core reader alone,
// saving it, undo snapshots against writing the same bytes raw, and undoing a move.
// Run: build/bin/corvale_editor_document_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "editor/document/documentslot.h"
#include "editor/document/menufiles.h"
#include "editor/document/undo.h"
#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

// 100 graphical buttons with four frames each (Up 0 and 1, Active 0, Down 0): 400 frames, on
// a background of a new menu's size.
core::TZVMenu HundredObjectMenu() {
  core::TZVMenu menu = testing::menus::MakeMenu();
  // Object 0 carries the background picture at a new menu's size; the buttons are then addressed
  // from 1 by Object(n).
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             testing::menus::GradientPicture(kNewMenuWidth, kNewMenuHeight, 1));
  // The count is set before the loop so that Object(1) to Object(100) can be addressed and
  // overwritten in place.
  menu.SetObjectCount(100);
  for (int n = 1; n <= 100; ++n) {
    core::TZVButton& object = menu.Object(n);
    object = testing::menus::MakeObject(core::ObjectKind::GraphicalButton, n);
    object.width = 48;
    object.height = 24;
    // Each button takes four seeds from n * 10 to n * 10 + 3 (button 7 uses 70 to 73), so no two
    // of the 400 frames share a seed.
    const auto seed = static_cast<std::uint32_t>(n * 10);
    // Clear drops the frames MakeObject gave the object, so each button ends with just the four
    // set below.
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0, testing::menus::GradientPicture(48, 24, seed));
    object.frames.Set(core::ImageState::Up, 1, testing::menus::GradientPicture(48, 24, seed + 1));
    object.frames.Set(core::ImageState::Active, 0,
                      testing::menus::GradientPicture(48, 24, seed + 2));
    object.frames.Set(core::ImageState::Down, 0, testing::menus::GradientPicture(48, 24, seed + 3));
  }
  // The last object is replaced by an exit button, so the graphical button and frames the loop
  // built for it are discarded.
  menu.Object(100) = testing::menus::MakeExitButton(100);
  return menu;
}

// A folder holding the menu file "big.mnu", and the editor's stream.
struct BenchFiles {
  // The members are built in declaration order (folder, prompter, stream), so the prompter exists
  // before the stream is given it. The menu file is written once here, and every benchmark then
  // works on that same file.
  BenchFiles() : stream(prompter, kEditorCaption) {
    core::TZVMenu menu = HundredObjectMenu();
    core::WriteMenuFile(stream, menu, {}, folder.Folder(), "big.mnu");
  }
  testing::ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream stream;
};

void BM_OpenMenuIntoSlot(benchmark::State& state) {
  BenchFiles files;
  for (auto _ : state) {
    // A fresh table on each pass makes every open go into an empty table; the table's destruction
    // at the end of the pass is timed too.
    DocumentTable table;
    DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
    if (slot == nullptr) state.SkipWithError("menu not opened");
    benchmark::DoNotOptimize(slot);
  }
}
BENCHMARK(BM_OpenMenuIntoSlot)->Unit(benchmark::kMillisecond);

void BM_CoreReaderAlone(benchmark::State& state) {
  BenchFiles files;
  for (auto _ : state) {
    core::TZVMenu menu;
    // Only the file read is timed here, without the slot and table that OpenMenuFile adds, so the
    // difference gives the document layer's share.
    if (!core::ReadMenuFile(files.stream, menu, "big.mnu", files.folder.Folder(), false)) {
      state.SkipWithError("menu not read");
    }
    benchmark::DoNotOptimize(menu);
  }
}
BENCHMARK(BM_CoreReaderAlone)->Unit(benchmark::kMillisecond);

void BM_SaveSlot(benchmark::State& state) {
  BenchFiles files;
  DocumentTable table;
  DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
  for (auto _ : state) {
    // The slot is never changed, so each pass saves the same menu over big.mnu.
    if (SaveMenu(*slot, files.stream) != SaveResult::Saved) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

// This is shared by the two snapshot benchmarks, which differ only in whether images are written.
void Snapshot(benchmark::State& state, SnapshotImages images) {
  BenchFiles files;
  DocumentTable table;
  DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
  UndoStore store(files.folder.path(), files.stream);
  for (auto _ : state) {
    slot->undoCount = 0;  // the same file each time
    if (!store.TakeSnapshot(*slot, images)) state.SkipWithError("no snapshot");
  }
  // The size is read from the slot's snapshot number 1, which is the file that every pass rewrote.
  state.counters["bytes"] = static_cast<double>(
      std::filesystem::file_size(store.SnapshotPath(SnapshotKind::Undo, slot->number, 1)));
}

void BM_SnapshotWithoutImages(benchmark::State& state) { Snapshot(state, SnapshotImages::Without); }
BENCHMARK(BM_SnapshotWithoutImages)->Unit(benchmark::kMillisecond);

void BM_SnapshotWithImages(benchmark::State& state) { Snapshot(state, SnapshotImages::With); }
BENCHMARK(BM_SnapshotWithImages)->Unit(benchmark::kMillisecond);

// The floor for a snapshot with images: the same bytes written to a file in one go.
void BM_RawWriteOfSnapshotBytes(benchmark::State& state) {
  BenchFiles files;
  DocumentTable table;
  DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
  UndoStore store(files.folder.path(), files.stream);
  // One snapshot is taken outside the loop only to get its bytes; after that the store takes no
  // part.
  store.TakeSnapshot(*slot, SnapshotImages::With);
  const std::vector<std::uint8_t> bytes =
      testing::FileBytes(store.SnapshotPath(SnapshotKind::Undo, slot->number, 1));
  const std::filesystem::path target = files.folder.path() / "raw.und";
  for (auto _ : state) {
    // The stream is opened with truncation and closed at the end of each pass, so opening, writing
    // and closing are all timed.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_RawWriteOfSnapshotBytes)->Unit(benchmark::kMillisecond);

// The same snapshot written by the core writer alone, and the bytes written to a temporary file
// renamed over the old one, as every menu-file write does: what the layer adds on top.
void BM_CoreSnapshotWrite(benchmark::State& state) {
  BenchFiles files;
  DocumentTable table;
  DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
  core::MenuWriteOptions options;
  // With the snapshot option, the core writer produces the same form as the store's snapshots, but
  // it writes to c.und with no slot bookkeeping.
  options.snapshot = true;
  for (auto _ : state) {
    if (!core::WriteMenuFile(files.stream, slot->menu, options, files.folder.Folder(), "c.und")) {
      state.SkipWithError("not written");
    }
  }
}
BENCHMARK(BM_CoreSnapshotWrite)->Unit(benchmark::kMillisecond);

void BM_RawWriteThenRename(benchmark::State& state) {
  BenchFiles files;
  core::TZVMenu menu = HundredObjectMenu();
  core::MenuWriteOptions options;
  options.snapshot = true;
  // The bytes come from a fresh copy of the same menu, written once outside the loop.
  core::WriteMenuFile(files.stream, menu, options, files.folder.Folder(), "s.und");
  const std::vector<std::uint8_t> bytes = testing::FileBytes(files.folder.path() / "s.und");
  const std::filesystem::path temp = files.folder.path() / "raw.tmp";
  const std::filesystem::path target = files.folder.path() / "raw.und";
  for (auto _ : state) {
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // From the second pass on, raw.und already exists and is replaced.
    std::filesystem::rename(temp, target);
  }
}
BENCHMARK(BM_RawWriteThenRename)->Unit(benchmark::kMillisecond);

void BM_UndoOfMove(benchmark::State& state) {
  BenchFiles files;
  DocumentTable table;
  DocumentSlot* slot = OpenMenuFile(table, files.folder.Folder(), "big.mnu", files.stream);
  UndoStore store(files.folder.path(), files.stream);
  for (auto _ : state) {
    // The setup is untimed. Both counts are reset so that each undo finds just the one snapshot
    // taken here, and then object 1 is moved by one pixel so that there is a change to undo.
    state.PauseTiming();
    slot->undoCount = 0;
    slot->redoCount = 0;
    store.TakeSnapshot(*slot, SnapshotImages::Without);
    slot->menu.Object(1).left += 1;
    state.ResumeTiming();
    // Only Undo is timed, and anything other than Restored marks the run as failed.
    if (store.Undo(*slot) != UndoOutcome::Restored) state.SkipWithError("not undone");
  }
}
BENCHMARK(BM_UndoOfMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvale::editor
