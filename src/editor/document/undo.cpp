/*
 * Keeps per-slot undo and redo history as whole-menu snapshot files in one folder, written and
 * read through the shared menu stream. Snapshot files leave out rendered pictures and shape
 * values, so each file written gets an entry in held_, keyed by its file name, that keeps them in
 * memory. Undo and Redo each write a snapshot of the state being left, then read the target level
 * and put back that level's held pictures. restoring_ spans the whole exchange, so snapshots
 * requested by events pumped meanwhile are refused. When a read fails, the pictures taken from the
 * state being left are returned to the menu.
 */
#include "editor/document/undo.h"

#include <cstdio>
#include <system_error>
#include <utility>

#include "core/formats/menufile.h"
#include "core/graphics/shaperender.h"
#include "editor/document/settings.h"
#include "platform/executable.h"

namespace corvale::editor {
namespace {

// Pads to at least three digits: 7 gives "007", while 1234 stays "1234".
std::string SlotDigits(int slot) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.3d", slot);
  return digits;
}

// "?D" + slot + "*.und": every snapshot of the slot, undo and redo alike.
bool IsSnapshotOfSlot(const std::string& name, int slot) {
  // Any first letter is accepted, so one match covers both "UD" and "RD" files; slot 3 matches
  // "UD003005.und" and "RD003012.und".
  const std::string digits = SlotDigits(slot);
  const std::string suffix = ".und";
  // The length test comes first so that neither compare starts past the end of a short name.
  return name.size() >= 2 + digits.size() + suffix.size() && name[1] == 'D' &&
         name.compare(2, digits.size(), digits) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string SnapshotFileName(SnapshotKind kind, int slot, int sequence) {
  char name[64];
  // Undo, slot 2, sequence 15 gives "UD002015.und"; Redo gives "RD002015.und".
  std::snprintf(name, sizeof name, "%sD%.3d%.3d.und", kind == SnapshotKind::Undo ? "U" : "R", slot,
                sequence);
  return name;
}

std::filesystem::path UndoFolder(const std::filesystem::path& executable) {
  const std::filesystem::path beside = executable.parent_path();
  if (IsWritableFolder(beside)) return beside;
  const std::filesystem::path folder =
      XdgFolder("XDG_STATE_HOME", ".local/state") / "corvale" / "undo";
  std::error_code ec;
  // Failure to create the folder is ignored; the path is returned anyway, and later writes into it
  // then fail.
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::filesystem::path UndoFolder() { return UndoFolder(platform::ExecutablePath()); }

UndoStore::UndoStore(std::filesystem::path folder, core::MenuStream& stream)
    : folder_(folder.string()), stream_(stream) {
  // The trailing '/' lets every caller build paths as folder_ + file name. An empty folder stays
  // empty, so names are used as given.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::filesystem::path UndoStore::SnapshotPath(SnapshotKind kind, int slot, int sequence) const {
  return folder_ + SnapshotFileName(kind, slot, sequence);
}

bool UndoStore::TakeSnapshot(DocumentSlot& slot, SnapshotImages images) {
  if (restoring_ || ReaderBusy()) return false;
  slot.modified = true;
  slot.redoCount = 0;  // the redo files stay until they are overwritten or deleted
  // The current top level records whether pictures changed after it was written. Undo later reads
  // this flag to set picturesChanged when it comes back to that level.
  if (slot.undoCount > 0) {
    const auto below =
        held_.find(SnapshotFileName(SnapshotKind::Undo, slot.number, slot.undoCount));
    if (below != held_.end()) below->second.picturesChangedAfter = slot.picturesChanged;
  }
  // The counter moves even when the write fails. The missing file is reported later by the reader.
  ++slot.undoCount;
  const bool written =
      WriteSnapshot(slot, SnapshotKind::Undo, slot.undoCount, images, Held::Copied);
  slot.picturesChanged = false;
  return written;
}

UndoOutcome UndoStore::Undo(DocumentSlot& slot, const UndoHooks& hooks) {
  if (slot.undoCount <= 0 || ReaderBusy() || restoring_) return UndoOutcome::Nothing;
  restoring_ = true;
  if (hooks.pumpMessages) hooks.pumpMessages();
  // A level without frames whose frames nothing changed since: the frames in memory are those
  // of both states, and the redo file needs none either.
  const auto level = held_.find(SnapshotFileName(SnapshotKind::Undo, slot.number, slot.undoCount));
  // Example: restoring level 3, which was written without frames, with no picture change since.
  // The redo file is then written without frames, and the frames already in memory stand for both
  // states.
  keptFrames_ = level != held_.end() && !level->second.withImages && !slot.picturesChanged;
  ++slot.redoCount;
  WriteSnapshot(slot, SnapshotKind::Redo, slot.redoCount,
                keptFrames_ ? SnapshotImages::Without : SnapshotImages::With, Held::Taken);
  const bool read = ReadSnapshot(slot, SnapshotKind::Undo, slot.undoCount, hooks,
                                 SnapshotFileName(SnapshotKind::Redo, slot.number, slot.redoCount));
  --slot.undoCount;
  const auto below = held_.find(SnapshotFileName(SnapshotKind::Undo, slot.number, slot.undoCount));
  // After reading UD…003, undoCount is 2 and UD…002's flag applies. With no held entry below, such
  // as at count 0, pictures count as changed.
  slot.picturesChanged = below == held_.end() || below->second.picturesChangedAfter;
  slot.selectedObject = kNothingSelected;
  if (hooks.clearSelection) hooks.clearSelection(slot);
  restoring_ = false;
  return read ? UndoOutcome::Restored : UndoOutcome::Failed;
}

UndoOutcome UndoStore::Redo(DocumentSlot& slot, const UndoHooks& hooks) {
  if (slot.redoCount <= 0 || ReaderBusy() || restoring_) return UndoOutcome::Nothing;
  restoring_ = true;
  if (hooks.pumpMessages) hooks.pumpMessages();
  slot.selectedObject = kNothingSelected;
  if (hooks.clearSelection) hooks.clearSelection(slot);
  const auto redo = held_.find(SnapshotFileName(SnapshotKind::Redo, slot.number, slot.redoCount));
  keptFrames_ = redo != held_.end() && !redo->second.withImages;
  ++slot.undoCount;
  // The undo level written here always carries frames, whatever the redo level held.
  WriteSnapshot(slot, SnapshotKind::Undo, slot.undoCount, SnapshotImages::With, Held::Taken);
  const bool read = ReadSnapshot(slot, SnapshotKind::Redo, slot.redoCount, hooks,
                                 SnapshotFileName(SnapshotKind::Undo, slot.number, slot.undoCount));
  --slot.redoCount;
  slot.picturesChanged = false;
  slot.selectedObject = kNothingSelected;
  restoring_ = false;
  return read ? UndoOutcome::Restored : UndoOutcome::Failed;
}

void UndoStore::DeleteUndoFiles(DocumentSlot& slot) {
  std::error_code ec;
  std::vector<std::filesystem::path> doomed;
  // Paths are collected first and removed afterwards, so the directory is not changed while it is
  // being iterated. A directory error ends the scan without reporting.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (IsSnapshotOfSlot(it->path().filename().string(), slot.number)) doomed.push_back(it->path());
  }
  for (const auto& path : doomed) {
    std::error_code removeError;
    std::filesystem::remove(path, removeError);
  }
  // The held entries go with the files, so a later snapshot reusing a name starts from an empty
  // entry.
  for (auto it = held_.begin(); it != held_.end();) {
    it = IsSnapshotOfSlot(it->first, slot.number) ? held_.erase(it) : std::next(it);
  }
  slot.undoCount = 0;
  slot.redoCount = 0;
}

bool UndoStore::WriteSnapshot(DocumentSlot& slot, SnapshotKind kind, int sequence,
                              SnapshotImages images, Held held) {
  const std::string name = SnapshotFileName(kind, slot.number, sequence);
  core::MenuWriteOptions options;
  options.snapshot = true;
  options.skipImages = images == SnapshotImages::Without;
  // The entry is registered before the write. On failure it is still there for
  // KeepRenderedPictures to take the moved-out pictures back.
  held_[name] = HoldPictures(slot.menu, held);
  held_[name].withImages = images == SnapshotImages::With;
  if (core::WriteMenuFile(stream_, slot.menu, options, folder_, name)) return true;
  if (held == Held::Taken) KeepRenderedPictures(slot, name);
  // The gap shows later as a missing snapshot, which the reader reports.
  held_.erase(name);
  return false;
}

void UndoStore::KeepRenderedPictures(DocumentSlot& slot, const std::string& left) {
  const auto held = held_.find(left);
  if (held == held_.end()) return;
  const std::size_t count = std::min(slot.menu.objects.size(), held->second.objects.size());
  // Object 0 is skipped, matching HoldPictures. Pictures are copied, so the left level's entry
  // keeps its own.
  for (std::size_t n = 1; n < count; ++n) {
    slot.menu.objects[n].objectImage = held->second.objects[n].objectImage;
    slot.menu.objects[n].accessoryImage = held->second.objects[n].accessoryImage;
  }
}

bool UndoStore::ReadSnapshot(DocumentSlot& slot, SnapshotKind kind, int sequence,
                             const UndoHooks& hooks, const std::string& left) {
  const std::string name = SnapshotFileName(kind, slot.number, sequence);
  const auto held = held_.find(name);
  core::MenuReaderHooks reader;
  // With a held entry, PutBackPictures below restores the pictures, so drawing shapes during the
  // read would be wasted work.
  if (held != held_.end()) {
    // The shapes' pictures as they were come back below; nothing to draw.
    reader.renderShape = [](core::TZVButton&) {};
  } else if (hooks.renderShape) {
    reader.renderShape = hooks.renderShape;
  } else {
    reader.renderShape = [](core::TZVButton& shape) { core::RenderShape(shape); };
  }
  // Whenever no held entry brings pictures back, on failure or on a plain read, the pictures taken
  // from the state being left are put back.
  const bool read = core::ReadMenuFile(stream_, slot.menu, name, folder_, true, reader);
  // The pictures taken from the state left stay when none come back.
  if (!read || held == held_.end()) KeepRenderedPictures(slot, left);
  if (!read) return false;
  if (held != held_.end()) {
    // This level is read: nothing reads its file again before it is written anew.
    PutBackPictures(slot.menu, std::move(held->second));
    held_.erase(held);
  }
  return true;
}

// Snapshot files leave out the rendered pictures and the shape values; they are kept here so
// that an undo brings back the pictures of the texts and shapes as they were.
UndoStore::HeldPictures UndoStore::HoldPictures(core::TZVMenu& menu, Held how) {
  HeldPictures held;
  held.defaultMenuImage = menu.defaultMenuImage;
  held.regionString = menu.regionString;
  held.objects.resize(menu.objects.size());
  // Object 0 is never held; its held slot stays default. With Taken, the menu's objects are left
  // without pictures until a read or a put-back fills them.
  for (std::size_t n = 1; n < menu.objects.size(); ++n) {
    core::TZVButton& object = menu.objects[n];
    HeldObject& copy = held.objects[n];
    if (how == Held::Taken) {
      copy.objectImage = std::exchange(object.objectImage, {});
      copy.accessoryImage = std::exchange(object.accessoryImage, {});
    } else {
      copy.objectImage = object.objectImage;
      copy.accessoryImage = object.accessoryImage;
    }
    copy.shapeParams = object.shapeParams;
    copy.fillOpacity = object.fillOpacity;
    copy.lineOpacity = object.lineOpacity;
  }
  return held;
}

void UndoStore::PutBackPictures(core::TZVMenu& menu, HeldPictures&& held) {
  menu.defaultMenuImage = std::move(held.defaultMenuImage);
  menu.regionString = std::move(held.regionString);
  // Objects past the shorter list keep whatever the read gave them.
  const std::size_t count = std::min(menu.objects.size(), held.objects.size());
  for (std::size_t n = 1; n < count; ++n) {
    HeldObject& copy = held.objects[n];
    core::TZVButton& object = menu.objects[n];
    object.objectImage = std::move(copy.objectImage);
    object.accessoryImage = std::move(copy.accessoryImage);
    object.shapeParams = copy.shapeParams;
    object.fillOpacity = copy.fillOpacity;
    object.lineOpacity = copy.lineOpacity;
  }
}

}  // namespace corvale::editor
