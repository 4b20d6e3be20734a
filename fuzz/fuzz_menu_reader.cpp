// Reads any bytes as a menu file the way the player and the editor do: head, then the body in
// normal and in snapshot mode, with the player's object limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/formats/menufile.h"

namespace {

using namespace corvale::core;

void ReadOnce(const std::uint8_t* data, std::size_t size, bool snapshot) {
  SilentPrompter prompter;
  MenuStream stream(prompter, "Fuzz");
  stream.OpenMemory(std::vector<std::uint8_t>(data, data + size));
  MenuHeader header;
  if (!ReadMenuHeader(stream, header)) return;
  TZVMenu menu;
  MenuReadOptions options;
  options.snapshot = snapshot;
  options.maxObjects = kMaxPlayerObjects;
  MenuReadReport report;
  ReadMenuBody(stream, menu, header, options, report);
  // What every caller relies on, whatever the bytes were.
  if (menu.objectCount < 0 || menu.objectCount > kMaxPlayerObjects ||
      menu.objects.size() != static_cast<std::size_t>(menu.objectCount) + 1 ||
      report.endPosition < 0 || report.endPosition > static_cast<std::int64_t>(size) ||
      report.imagesRead < 0 || (report.imagesStopped && !stream.LoadError())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadOnce(data, size, false);
  ReadOnce(data, size, true);
  return 0;
}
