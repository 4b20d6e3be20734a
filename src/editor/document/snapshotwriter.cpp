#include "editor/document/snapshotwriter.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/formats/menufile.h"

namespace corvale::editor {
namespace {

SnapshotWriter::Outcome Write(core::MenuStream& stream, core::TZVMenu& menu,
                              const std::string& folder, const std::string& name) {
  SnapshotWriter::Outcome outcome;
  outcome.name = name;
  // A snapshot of an earlier run or level goes first: renaming the new file over it would make
  // the file system write it out at once.
  std::error_code stale;
  std::filesystem::remove(folder + name, stale);
  core::MenuWriteOptions options;
  options.snapshot = true;
  options.skipImages = true;
  outcome.written = core::WriteMenuFile(stream, menu, options, folder, name);
  return outcome;
}

}  // namespace

void CopyWithoutPictures(core::TZVMenu& menu, core::TZVMenu& into) {
  // The pictures step aside, left empty, while the rest is copied, so that none of them is;
  // into's objects and texts keep their room.
  std::vector<core::TZVButton> objects = std::exchange(menu.objects, {});
  std::vector<core::TZVButton> intoObjects = std::exchange(into.objects, {});
  core::PngPicture defaultMenuImage = std::exchange(menu.defaultMenuImage, {});
  std::string regionString = std::exchange(menu.regionString, {});
  into = menu;
  menu.objects = std::move(objects);
  menu.defaultMenuImage = std::move(defaultMenuImage);
  menu.regionString = std::move(regionString);

  into.objects = std::move(intoObjects);
  into.objects.resize(menu.objects.size());
  for (std::size_t n = 0; n < menu.objects.size(); ++n) {
    core::TZVButton& object = menu.objects[n];
    core::FrameTable frames = std::exchange(object.frames, {});
    core::PngPicture objectImage = std::exchange(object.objectImage, {});
    core::PngPicture accessoryImage = std::exchange(object.accessoryImage, {});
    into.objects[n] = object;
    object.frames = std::move(frames);
    object.objectImage = std::move(objectImage);
    object.accessoryImage = std::move(accessoryImage);
  }
}

core::MessageAnswer SnapshotWriter::KeptMessages::ShowMessageBox(std::string_view text,
                                                                 core::MessageKind kind,
                                                                 core::MessageButtons buttons,
                                                                 std::string_view caption) {
  messages.push_back({std::string(text), kind, buttons, std::string(caption)});
  return buttons == core::MessageButtons::Ok ? core::MessageAnswer::Ok
                                             : core::MessageAnswer::Cancel;
}

SnapshotWriter::SnapshotWriter(std::string caption) : stream_(kept_, std::move(caption)) {}

SnapshotWriter::~SnapshotWriter() {
  Finish();
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void SnapshotWriter::Start(core::TZVMenu& menu, std::string folder, std::string name) {
  Finish();
  CopyWithoutPictures(menu, spare_);
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: Finish writes it.
    }
  }
  {
    std::lock_guard lock(mutex_);
    job_ = Job{std::move(spare_), std::move(folder), std::move(name)};
  }
  pending_ = true;
  changed_.notify_one();
}

std::optional<SnapshotWriter::Outcome> SnapshotWriter::Finish() {
  if (!pending_) return std::nullopt;
  pending_ = false;
  std::unique_lock lock(mutex_);
  if (job_) {
    // Not begun (the other core is busy): written here rather than waited for.
    Job job = std::move(*job_);
    job_.reset();
    lock.unlock();
    Outcome outcome = WriteJob(job);
    spare_ = std::move(job.menu);
    return outcome;
  }
  changed_.wait(lock, [this] { return outcome_.has_value(); });
  std::optional<Outcome> outcome = std::move(outcome_);
  outcome_.reset();
  return outcome;
}

SnapshotWriter::Outcome SnapshotWriter::WriteJob(Job& job) {
  kept_.messages.clear();
  Outcome outcome = Write(stream_, job.menu, job.folder, job.name);
  outcome.messages = std::move(kept_.messages);
  return outcome;
}

void SnapshotWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return job_.has_value() || stopping_; });
    if (!job_) return;
    Job job = std::move(*job_);
    job_.reset();
    lock.unlock();
    Outcome outcome = WriteJob(job);
    lock.lock();
    spare_ = std::move(job.menu);
    outcome_ = std::move(outcome);
    changed_.notify_all();
  }
}

}  // namespace corvale::editor
