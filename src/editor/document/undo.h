#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"
#include "editor/document/documentslot.h"

// Undo and redo by whole-menu snapshot files: "UD" + slot + sequence + ".und" before each change,
// "RD" + slot + sequence + ".und" for what an undo took back.
namespace corvale::editor {

enum class SnapshotKind { Undo, Redo };
// Whether a snapshot stores the frames: operations that cannot change a picture take one
// without, and restoring it keeps the pictures in memory.
enum class SnapshotImages { With, Without };

// "UD001002.und": kind, slot and sequence each at least three digits.
std::string SnapshotFileName(SnapshotKind kind, int slot, int sequence);

// Snapshot folder: beside the executable when writable, else $XDG_STATE_HOME/corvale/undo/
// (created when missing).
std::filesystem::path UndoFolder(const std::filesystem::path& executable);
// The running editor's snapshot folder.
std::filesystem::path UndoFolder();

enum class UndoOutcome {
  Nothing,   // nothing to undo or redo, or a menu is being read or restored
  Restored,  // the slot's menu was replaced: refresh its canvas (ShowMenu)
  Failed,    // the snapshot could not be read (the reader told the author); counters moved
};

struct UndoHooks {
  // Let pending window events run, as the restore starts.
  core::PumpMessages pumpMessages;
  // Clear the selection with outline and handles hidden.
  std::function<void(DocumentSlot& slot)> clearSelection;
  // A placed shape read from a snapshot is drawn again from its values (core::RenderShape when
  // empty).
  std::function<void(core::TZVButton& shape)> renderShape;
};

// The snapshot history of every slot; shares the program's one menu-file stream (made with
// kEditorCaption, so the reader's messages carry the editor's caption).
class UndoStore {
 public:
  UndoStore(std::filesystem::path folder, core::MenuStream& stream);

  // Folder with a trailing '/'.
  const std::string& Folder() const { return folder_; }
  std::filesystem::path SnapshotPath(SnapshotKind kind, int slot, int sequence) const;

  // Before a change: modified on, redo history dropped, one undo level more written. Nothing
  // happens while restoring or while the stream is busy. False when nothing was written.
  bool TakeSnapshot(DocumentSlot& slot, SnapshotImages images);
  UndoOutcome Undo(DocumentSlot& slot, const UndoHooks& hooks = {});
  UndoOutcome Redo(DocumentSlot& slot, const UndoHooks& hooks = {});
  // Removes every "?D" + slot + "*.und" file of the folder and zeroes the counters.
  void DeleteUndoFiles(DocumentSlot& slot);

  bool Restoring() const { return restoring_; }
  // The last undo or redo left the frames in memory as they were (its snapshot had none).
  bool LastRestoreKeptFrames() const { return keptFrames_; }
  bool ReaderBusy() const { return stream_.IsOpen(); }

 private:
  // The pictures and shape values a snapshot file does not hold, kept per snapshot file.
  struct HeldObject {
    core::PngPicture objectImage;
    core::PngPicture accessoryImage;
    core::ShapeParams shapeParams;
    double fillOpacity = 1.0;
    double lineOpacity = 1.0;
  };
  struct HeldPictures {
    core::PngPicture defaultMenuImage;
    std::string regionString;  // snapshots write "null" in its place
    std::vector<HeldObject> objects;
    bool withImages = true;
    // Whether a frame changed between this undo level and the next one.
    bool picturesChangedAfter = true;
  };
  // How a snapshot holds the rendered pictures of the menu in memory: copied from a menu that
  // goes on, or taken from the state an undo or redo leaves, whose own come back with the
  // snapshot it reads (or, when that read fails, from the left state's level).
  enum class Held { Copied, Taken };
  bool WriteSnapshot(DocumentSlot& slot, SnapshotKind kind, int sequence, SnapshotImages images,
                     Held held);
  // left: the level written of the state being left, whose rendered pictures were taken; they
  // stay when the snapshot read brings none back.
  bool ReadSnapshot(DocumentSlot& slot, SnapshotKind kind, int sequence, const UndoHooks& hooks,
                    const std::string& left);
  static HeldPictures HoldPictures(core::TZVMenu& menu, Held how);
  static void PutBackPictures(core::TZVMenu& menu, HeldPictures&& held);
  // The rendered pictures taken for the level left are put back in the menu.
  void KeepRenderedPictures(DocumentSlot& slot, const std::string& left);

  std::string folder_;
  core::MenuStream& stream_;
  bool restoring_ = false;
  bool keptFrames_ = false;
  std::map<std::string, HeldPictures> held_;
};

}  // namespace corvale::editor
