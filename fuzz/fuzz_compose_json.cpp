// Reads any bytes as a menu described in JSON ("corvale compose"), the files it names looked for
// in a folder that does not exist. Whatever a description without errors gives is a menu the
// editor can hold: at most its object limit, every object in the table, a background, and a
// drawing plan for each object.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cli/menu_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const corvale::cli::MenuDescription description =
      corvale::cli::ReadMenuDescription(json, "/nonexistent-corvale-fuzz");
  if (!description.errors.empty()) return 0;
  const corvale::core::TZVMenu& menu = description.menu;
  const auto objects = static_cast<std::size_t>(menu.objectCount) + 1;
  if (menu.objectCount < 0 || menu.objectCount > corvale::core::kMaxEditorObjects ||
      menu.objects.size() < objects || menu.Background() == nullptr ||
      description.toDraw.objectImage.size() != objects ||
      description.toDraw.accessoryImage.size() != objects) {
    std::abort();
  }
  return 0;
}
