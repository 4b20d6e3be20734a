/*
 * Tests ReadElfFacts and HowToStart. ReadElfFacts is checked on the argument probe against this
 * test program's own facts. It is then checked on copies whose headers ProbeBytes changed, each of
 * which must be refused without reading past its bytes. HowToStart is checked on scripts written
 * into a fresh folder. An interpreter line gives the interpreter, its one optional argument and
 * the script path. Without such a line, the outcome depends on the file's name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "elfcopies.h"
#include "platform/programstart_internal.h"
#include "sandbox.h"

namespace corvale::platform::detail {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;
using testing::InterpreterSegment;
using testing::ProbeBytes;
using testing::WriteFile;

TEST(ReadElfFacts, ReadsClassMachineAndLoaderOfAProgram) {
  const std::optional<ElfFacts> facts = ReadElfFacts(CORVALE_ARGV_PROBE);
  ASSERT_TRUE(facts.has_value());
  const std::optional<ElfFacts> own = ReadElfFacts("/proc/self/exe");
  ASSERT_TRUE(own.has_value());
  // The probe was built for this machine, so its class matches the pointer width: 2 for 64-bit, 1
  // for 32-bit.
  EXPECT_EQ(facts->elfClass, sizeof(void*) == 8 ? 2 : 1);
  EXPECT_EQ(facts->machine, own->machine);
  EXPECT_FALSE(facts->interpreter.empty());
  EXPECT_EQ(facts->interpreter, own->interpreter);
  EXPECT_TRUE(fs::exists(facts->interpreter));
}

TEST(ReadElfFacts, RefusesDamagedHeadersWithoutReadingPastTheEnd) {
  const fs::path folder = FreshFolder("elf");
  // A change that does nothing yields the probe's untouched bytes, which the cut cases below
  // shorten.
  const std::string whole = ProbeBytes([](std::string&, ElfW(Ehdr)&, ElfW(Phdr)*) {});
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"magic only", whole.substr(0, 4)},
      {"cut inside the header", whole.substr(0, 40)},
      {"cut before the program headers", whole.substr(0, sizeof(ElfW(Ehdr)))},
      {"unknown class",
       ProbeBytes([](std::string&, ElfW(Ehdr) & h, ElfW(Phdr)*) { h.e_ident[EI_CLASS] = 7; })},
      {"a relocatable object",
       ProbeBytes([](std::string&, ElfW(Ehdr) & h, ElfW(Phdr)*) { h.e_type = ET_REL; })},
      {"program headers past the end", ProbeBytes([&](std::string&, ElfW(Ehdr) & h, ElfW(Phdr)*) {
         // A table that starts 8 bytes before the end cannot fit even one entry.
         h.e_phoff = whole.size() - 8;
       })},
      {"too many program headers",
       ProbeBytes([](std::string&, ElfW(Ehdr) & h, ElfW(Phdr)*) { h.e_phnum = 0xffff; })},
      {"program headers too small",
       ProbeBytes([](std::string&, ElfW(Ehdr) & h, ElfW(Phdr)*) { h.e_phentsize = 8; })},
      {"loader name past the end", ProbeBytes([&](std::string&, ElfW(Ehdr) & h, ElfW(Phdr) * s) {
         // The loader name starts 4 bytes before the end, so its stated length runs past the file.
         InterpreterSegment(h, s)->p_offset = whole.size() - 4;
       })},
      {"loader name without its end",
       ProbeBytes([](std::string& b, ElfW(Ehdr) & h, ElfW(Phdr) * s) {
         const ElfW(Phdr)* interp = InterpreterSegment(h, s);
         // Overwrites the name's closing null, so the name never ends inside its segment.
         b[interp->p_offset + interp->p_filesz - 1] = 'x';
       })},
      {"relative loader name", ProbeBytes([](std::string& b, ElfW(Ehdr) & h, ElfW(Phdr) * s) {
         // Replacing the leading "/" makes the loader name relative, which must be refused.
         b[InterpreterSegment(h, s)->p_offset] = 'l';
       })},
  };
  for (const Case& c : cases) {
    const fs::path file = folder / c.name;
    WriteFile(file, c.bytes);
    EXPECT_FALSE(ReadElfFacts(file.string()).has_value()) << c.name;
  }
  EXPECT_FALSE(ReadElfFacts((folder / "missing").string()).has_value());
  // A file that cannot be opened, or a folder, gives no facts either.
  EXPECT_FALSE(ReadElfFacts(folder.string()).has_value());  // a folder
}

TEST(HowToStart, ScriptsGoToTheirInterpreterAsTheKernelWouldHandThemOver) {
  const fs::path folder = FreshFolder("scripts");
  struct Case {
    const char* name;
    std::string text;
    ProgramForm form;
    std::vector<std::string> before;  // argv before the script's path
  };
  // As expected here, blanks before the interpreter are skipped. The rest of the line is one
  // argument with outer blanks trimmed, e.g. "python3 -u". An empty line is refused. Without an
  // interpreter line, a name ending in ".Sh" runs through /bin/sh, while "readme" and
  // "empty.sh.txt" are documents.
  const std::vector<Case> cases{
      {"plain", "#!/bin/sh\necho\n", ProgramForm::Program, {"/bin/sh"}},
      {"blanks",
       "#!  /usr/bin/env   python3 -u  \n",
       ProgramForm::Program,
       {"/usr/bin/env", "python3 -u"}},
      {"no line end", "#!/bin/bash", ProgramForm::Program, {"/bin/bash"}},
      {"nothing named", "#!   \necho\n", ProgramForm::Refused, {}},
      {"setup.Sh", "echo no interpreter line\n", ProgramForm::Program, {"/bin/sh"}},
      {"readme", "echo no interpreter line\n", ProgramForm::Document, {}},
      {"empty.sh.txt", "", ProgramForm::Document, {}},
  };
  for (const Case& c : cases) {
    const fs::path file = folder / c.name;
    WriteFile(file, c.text);
    const ProgramStart start = HowToStart(file.string());
    EXPECT_EQ(start.form, c.form) << c.name;
    std::vector<std::string> expected = c.before;
    // Only a program gets its script path appended after the interpreter's words.
    if (c.form == ProgramForm::Program) expected.push_back(file.string());
    EXPECT_EQ(start.argv, expected) << c.name;
  }
}

}  // namespace
}  // namespace corvale::platform::detail
