/*
 * Reads one menu for the command-line tool. ProbeMenu opens the file with core's menu stream,
 * seeks to the given offset, checks the head and then reads the body. The read options depend on
 * whether the caller needs frame pixels. A prompter that never waits for an answer records core's
 * messages in the probe. The status starts as CannotOpen, becomes NotAMenu once the file opens,
 * and ends as Read or Damaged after the body. DamageText turns the read report into the text shown
 * to the user.
 */
#include "cli/menu_probe.h"

#include "cli/tool_files.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"

namespace corvale::cli {

namespace {

// Keeps core's messages for the caller, who knows which of them the user needs.
class RecordingPrompter final : public core::Prompter {
 public:
  explicit RecordingPrompter(std::vector<std::string>& texts) : texts_(texts) {}
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind,
                                     core::MessageButtons buttons, std::string_view) override {
    texts_.emplace_back(text);
    // An Ok-only box is answered Ok; any box that asks a question is answered No, so reading never
    // waits for the user.
    return buttons == core::MessageButtons::Ok ? core::MessageAnswer::Ok : core::MessageAnswer::No;
  }

 private:
  std::vector<std::string>& texts_;
};

}  // namespace

MenuProbe ProbeMenu(const std::filesystem::path& path, FramePixels pixels, std::int64_t offset) {
  MenuProbe probe;
  // When the file cannot be read, the status stays at its default, CannotOpen, and error carries
  // the reason.
  probe.error = ReadProblem(path);
  if (!probe.error.empty()) return probe;

  RecordingPrompter prompter(probe.messages);
  core::MenuStream stream(prompter, "corvale");
  if (!stream.OpenMenuStream(path.string(), "", core::StreamMode::Read, false)) {
    probe.error = stream.LastError();
    return probe;
  }
  probe.fileSize = stream.Size();
  // Set before seeking, so a failed seek or a refused head returns NotAMenu without further
  // changes.
  probe.status = MenuProbeStatus::NotAMenu;
  if (!stream.Seek(offset)) return probe;
  // Cleared so that only a failure while reading the head counts against it.
  stream.ClearLoadError();
  if (!core::ReadMenuHeader(stream, probe.header) || stream.LoadError()) {
    probe.messages.clear();  // the version text would only confuse: this is no menu at all
    return probe;
  }

  core::MenuReadOptions options;
  options.snapshot = false;
  options.maxObjects = core::kMaxEditorObjects;
  options.skipImageData = pixels == FramePixels::Skip;
  // Image data is checked only when it is skipped.
  options.checkImageData = options.skipImageData;
  // Frames are inflated when a command asks for their pixels.
  options.packFrames = !options.skipImageData;
  core::ReadMenuBody(stream, probe.menu, probe.header, options, probe.report);
  // The menu keeps whatever the body reader filled in, even when the result is Damaged.
  probe.status = stream.LoadError() ? MenuProbeStatus::Damaged : MenuProbeStatus::Read;
  stream.CloseMenuStream();
  return probe;
}

std::string DamageText(const MenuProbe& probe) {
  // The budget message replaces the generic text entirely.
  if (probe.report.overBudget) return core::PictureBudgetText(probe.report.pictureBytes);
  std::string text = core::kErrorLoadingMenuData;
  // For example, 3 images read out of a header count of 5 appends " Only 3 of 5 images loaded."
  if (probe.report.imagesStopped) {
    text += " Only " + std::to_string(probe.report.imagesRead) + " of " +
            std::to_string(probe.header.imageCount) + " images loaded.";
  }
  return text;
}

}  // namespace corvale::cli
