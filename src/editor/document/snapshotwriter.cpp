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

// What an object keeps in memory only: its frames, rendered pictures and shape values.
void MoveUnstoredFields(core::TZVButton& from, core::TZVButton& to) {
  to.frames = std::exchange(from.frames, {});
  to.objectImage = std::exchange(from.objectImage, {});
  to.accessoryImage = std::exchange(from.accessoryImage, {});
  to.shapeParams = from.shapeParams;
  to.fillOpacity = from.fillOpacity;
  to.lineOpacity = from.lineOpacity;
}

}  // namespace

core::TZVMenu TakeStoredFields(core::TZVMenu& menu, std::vector<core::TZVButton>&& room) {
  // The menu's own fields are few: copied, its pictures stepping aside meanwhile.
  std::vector<core::TZVButton> objects = std::exchange(menu.objects, {});
  core::PngPicture defaultMenuImage = std::exchange(menu.defaultMenuImage, {});
  std::string regionString = std::exchange(menu.regionString, {});
  core::TZVMenu taken = menu;
  menu.defaultMenuImage = std::move(defaultMenuImage);
  menu.regionString = std::move(regionString);
  // The objects go whole; fresh ones take over what a snapshot does not hold.
  taken.objects = std::move(objects);
  menu.objects = std::move(room);
  menu.objects.resize(taken.objects.size());
  for (std::size_t n = 0; n < taken.objects.size(); ++n) {
    MoveUnstoredFields(taken.objects[n], menu.objects[n]);
  }
  return taken;
}

void GiveBackStoredFields(core::TZVMenu& menu, std::vector<core::TZVButton>&& taken) {
  if (taken.empty()) return;  // nothing was taken
  const std::size_t count = std::min(menu.objects.size(), taken.size());
  for (std::size_t n = 0; n < count; ++n) MoveUnstoredFields(menu.objects[n], taken[n]);
  menu.objects = std::move(taken);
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

void SnapshotWriter::Start(core::TZVMenu menu, std::string folder, std::string name) {
  Finish();
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: Finish writes it.
    }
  }
  {
    std::lock_guard lock(mutex_);
    job_ = Job{std::move(menu), std::move(folder), std::move(name)};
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
    written_ = std::move(job.menu);
    return outcome;
  }
  changed_.wait(lock, [this] { return outcome_.has_value(); });
  std::optional<Outcome> outcome = std::move(outcome_);
  outcome_.reset();
  return outcome;
}

core::TZVMenu SnapshotWriter::TakeBackWritten() {
  std::lock_guard lock(mutex_);
  return std::move(written_);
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
    written_ = std::move(job.menu);
    outcome_ = std::move(outcome);
    changed_.notify_all();
  }
}

}  // namespace corvale::editor
