// The player's package table read from arbitrary bytes, then a few look-ups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/package.h"
#include "core/foundation/prompter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvale::core;
  SilentPrompter prompter;
  MenuStream stream(prompter, "Autorun Corvale");
  stream.OpenMemory(std::vector<std::uint8_t>(data, data + size));
  PackageIndex index;
  if (!index.ReadPackageIndexFrom(stream) && index.Count() == 0) return 0;

  std::vector<std::string> wanted = {"start.mnu", "MISSING.MNU", ""};
  for (int i = 0; i < index.Count() && i < 4; ++i) wanted.push_back(index.StoredName(i));
  for (const std::string& name : wanted) {
    index.PackageHasEntry(name);
    stream.ClearLoadError();
    if (index.FindPackageEntry(stream, name)) {
      // The entry's first bytes, as the menu loader would start reading them.
      std::uint8_t head[8];
      stream.ReadBytes(head, sizeof head);
    }
  }
  return 0;
}
