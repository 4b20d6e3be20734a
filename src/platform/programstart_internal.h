#pragma once

// How a program file is started without a shell, also when it has no execute right: discs and
// sticks (ISO 9660 without Rock Ridge, FAT) often carry none. Included only by .cpp files of
// this library and its tests.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvale::platform::detail {

// What the header of an ELF file says about how it runs.
struct ElfFacts {
  int elfClass = 0;           // 1: 32-bit, 2: 64-bit
  bool bigEndian = false;     // the file's byte order
  std::uint16_t machine = 0;  // e_machine
  std::uint16_t type = 0;     // e_type: 2 a fixed program, 3 a position-independent one
  std::string interpreter;    // PT_INTERP, the dynamic loader it asks for; empty when static
};

// The facts of an ELF file; nothing when it is no ELF file or its header is damaged (never
// reads past the end of the file).
std::optional<ElfFacts> ReadElfFacts(const std::string& hostPath);

enum class ProgramForm {
  Document,  // no program: opened with the default application of its type
  Program,   // started with `argv` (its first word is the file executed)
  Refused,   // an ELF file that cannot be started here
};

struct ProgramStart {
  ProgramForm form = ProgramForm::Document;
  // What comes before the program's own arguments: [program] with the execute right;
  // without it [loader, program], [interpreter, (its argument,) script] or [/bin/sh, script].
  std::vector<std::string> argv;
};

// How to start the file at hostPath (absolute):
// - an ELF program: itself when it may be executed, else through the dynamic loader it names,
//   when that is an ELF loader of the same class, byte order and machine; otherwise refused;
// - a "#!" script: itself when it may be executed, else its interpreter as the kernel would
//   run it (interpreter, the one optional argument, the script);
// - a ".sh" file without "#!": /bin/sh with the script;
// - anything else is a document.
ProgramStart HowToStart(const std::string& hostPath);

}  // namespace corvale::platform::detail
