#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"

// Writes one snapshot without pictures at a time on a thread of its own, with a stream of its
// own, while the window thread reads another snapshot through the program's stream.
namespace corvale::editor {

// Moves out of menu the fields that a snapshot file holds, and copies the menu's own: the
// menu keeps its objects' frames, rendered pictures and shape values, in room (objects of an
// earlier take, whose other fields are left for the snapshot read next to replace), until a
// snapshot is read into it (or GiveBackStoredFields).
core::TZVMenu TakeStoredFields(core::TZVMenu& menu, std::vector<core::TZVButton>&& room = {});
// Undoes TakeStoredFields: the objects taken come back with the pictures menu kept.
void GiveBackStoredFields(core::TZVMenu& menu, std::vector<core::TZVButton>&& taken);

class SnapshotWriter {
 public:
  // A message the writer had for the author; shown by the window thread when the write ends.
  struct Message {
    std::string text;
    core::MessageKind kind;
    core::MessageButtons buttons;
    std::string caption;
  };
  struct Outcome {
    std::string name;  // the snapshot file's name
    bool written = false;
    std::vector<Message> messages;
  };

  // caption: the program's message caption, which the writer's messages carry.
  explicit SnapshotWriter(std::string caption);
  // Waits for a write under way.
  ~SnapshotWriter();
  SnapshotWriter(const SnapshotWriter&) = delete;
  SnapshotWriter& operator=(const SnapshotWriter&) = delete;

  // Starts writing menu as a snapshot without images to folder + name; a write under way is
  // finished first (and its outcome dropped: Finish it before).
  void Start(core::TZVMenu menu, std::string folder, std::string name);
  // Waits for the write under way, or makes it here when the thread has not begun it; nothing
  // when none was started since the last Finish.
  std::optional<Outcome> Finish();
  // After Finish: the menu last written (taken back before the next Start, it is never freed
  // on the writer's thread, where freeing would contend with the window thread's reading).
  core::TZVMenu TakeBackWritten();

 private:
  // Keeps the writer's messages for the window thread; questions are answered as if closed.
  class KeptMessages final : public core::Prompter {
   public:
    core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                       core::MessageButtons buttons,
                                       std::string_view caption) override;
    std::vector<Message> messages;
  };
  struct Job {
    core::TZVMenu menu;
    std::string folder;
    std::string name;
  };
  // On whichever thread holds the job; the other one is then idle.
  Outcome WriteJob(Job& job);
  void Run();

  KeptMessages kept_;
  core::MenuStream stream_;  // used only by the thread that holds the job
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> job_;          // handed to the worker
  std::optional<Outcome> outcome_;  // handed back
  core::TZVMenu written_;           // the last job's menu
  bool pending_ = false;            // window thread's view: started and not yet finished
  bool stopping_ = false;
};

}  // namespace corvale::editor
