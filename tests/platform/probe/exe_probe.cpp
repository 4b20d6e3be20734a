// Prints the program's own path and its volume root, one per line, as the platform sees them.
#include <cstdio>

#include "platform/executable.h"

int main() {
  const auto exe = corvale::platform::ExecutablePath();
  std::printf("%s\n%s\n", exe.c_str(), corvale::platform::VolumeRoot(exe.parent_path()).c_str());
  return 0;
}
