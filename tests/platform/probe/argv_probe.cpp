// Writes its working folder and its argument vector, one per line, to argv.txt in its working
// folder: the program the launch tests start, with and without the execute right.
#include <unistd.h>

#include <climits>
#include <cstdio>

int main(int argc, char** argv) {
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return 1;
  std::FILE* out = std::fopen("argv.txt", "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", folder);
  for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  return std::fclose(out) == 0 ? 0 : 1;
}
