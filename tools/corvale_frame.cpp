// corvale-frame PROGRAM TEMPLATE OUTPUT: the editor's build step. OUTPUT is PROGRAM, the marker
// "ApEX", TEMPLATE and the marker's offset, so the editor carries the player it builds menus into.
#include <cstdio>
#include <string>

#include "core/formats/templateframe.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: corvale-frame PROGRAM TEMPLATE OUTPUT\n");
    return 1;
  }
  std::string error;
  if (!corvale::core::AppendFramedTemplate(argv[1], argv[2], argv[3], &error)) {
    std::fprintf(stderr, "corvale-frame: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
