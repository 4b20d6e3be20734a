// Reads any bytes as a program file found on a disc: the ELF header and its loader segment, and
// how the file would be started. The file is written to a private memory file, so the reader
// sees exactly what a file of these bytes shows it.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/programstart_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = memfd_create("program", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < size) {
    const ssize_t got = ::write(fd, data + written, size - written);
    if (got <= 0) break;
    written += static_cast<std::size_t>(got);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  using namespace corvale::platform::detail;
  const std::optional<ElfFacts> facts = ReadElfFacts(path);
  // A loader name, when read, is an absolute path without NUL.
  if (facts && !facts->interpreter.empty() &&
      (facts->interpreter.front() != '/' || facts->interpreter.find('\0') != std::string::npos)) {
    std::abort();
  }
  const ProgramStart start = HowToStart(path);
  if (start.form == ProgramForm::Program && start.argv.empty()) std::abort();
  ::close(fd);
  return 0;
}
