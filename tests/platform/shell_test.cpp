#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <filesystem>

#include "elfcopies.h"
#include "platform/defaultapps.h"
#include "sandbox.h"

namespace corvale::platform {
namespace {

namespace fs = std::filesystem;
using testing::FreshFolder;
using testing::HandlerLog;
using testing::InterpreterSegment;
using testing::PatchedProbe;
using testing::PlatformSandbox;
using testing::ReadFile;
using testing::WaitFor;
using testing::WriteFile;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A program on the disc: writes its working folder and arguments to a marker beside it, then
// lingers so the menu can see it running.
fs::path MarkerProgram(const fs::path& folder, const std::string& name) {
  const fs::path program = folder / name;
  WriteFile(program,
            "#!/bin/sh\n"
            "sleep 0.3\n"
            "echo \"$(pwd)|$1|$2\" > '" +
                (folder / "marker").string() +
                ".tmp'\n"
                "mv '" +
                (folder / "marker").string() + ".tmp' '" + (folder / "marker").string() + "'\n",
            true);
  return program;
}

TEST(ShellExecute, StartsAProgramDirectlyInItsFolderAndKeepsItsProcess) {
  const fs::path disc = FreshFolder("disc");
  const fs::path work = FreshFolder("work");
  const fs::path program = MarkerProgram(disc, "setup program");
  const LaunchResult result =
      ShellExecute("open", program.string(), {"two words", "-x"}, work.string(), ShowState::Normal);
  ASSERT_EQ(result.code, kLaunchOk);
  ASSERT_GT(result.pid, 0);
  EXPECT_TRUE(ProcessRunning(result.pid));
  ASSERT_TRUE(WaitFor([&] { return !ProcessRunning(result.pid); }));
  // No shell came between: the arguments arrive as they were split.
  EXPECT_EQ(ReadFile(disc / "marker"), work.string() + "|two words|-x\n");
  EXPECT_FALSE(ProcessRunning(result.pid));  // asked again after it was reaped
}

TEST(ShellExecute, OpensDocumentsFoldersAndAddressesWithTheDefaultApplications) {
  const fs::path disc = FreshFolder("docs");
  WriteFile(disc / "read me.txt", "Read me first.\n");
  // Discs written on Windows mark every file executable: a text is still a document.
  WriteFile(disc / "licence.txt", "Licence.\n", true);
  WriteFile(disc / "notes.txt", "Notes.\n");
  struct Case {
    std::string verb;
    std::string target;
    std::string handler;
    std::string expectedArgument;
  };
  const std::vector<Case> cases{
      {"open", (disc / "read me.txt").string(), "viewer", (disc / "read me.txt").string()},
      {"open", (disc / "licence.txt").string(), "viewer", (disc / "licence.txt").string()},
      {"open", "file://" + (disc / "notes.txt").string(), "viewer", (disc / "notes.txt").string()},
      {"explore", disc.string() + "/", "files", disc.string()},
      {"open", "http://www.example.com/corvale?a=1", "browser",
       "http://www.example.com/corvale?a=1"},
      {"open", "https://example.com/secure", "browser", "https://example.com/secure"},
      {"open", "mailto:someone@example.com", "mail", "mailto:someone@example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const LaunchResult result =
        ShellExecute(c.verb, c.target, {}, disc.string(), ShowState::Normal);
    ASSERT_EQ(result.code, kLaunchOk);
    EXPECT_GT(result.pid, 0);
    EXPECT_TRUE(WaitFor([&] {
      return Contains(HandlerLog(c.handler), "|" + c.expectedArgument + "\n");
    })) << HandlerLog(c.handler);
    EXPECT_TRUE(WaitFor([&] { return !ProcessRunning(result.pid); }));
  }
  // The document's application ran in the folder the menu gave.
  EXPECT_TRUE(
      Contains(HandlerLog("viewer"), disc.string() + "|" + (disc / "read me.txt").string()));
}

TEST(ShellExecute, KeepsThePlaceInAPageWhereTheApplicationTakesAddresses) {
  const fs::path disc = FreshFolder("pages");
  WriteFile(disc / "Help Page.html", "<html><body><p id=\"topic\">x</p></body></html>\n");
  WriteFile(disc / "notes.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>\n");
  WriteFile(disc / "manual.pdf", "%PDF-1.4\n");
  const auto address = [&](const char* name, const char* place) {
    return QUrl::fromLocalFile(QString::fromStdString((disc / name).string()))
               .toString(QUrl::FullyEncoded)
               .toStdString() +
           place;
  };
  struct Case {
    std::string target;
    std::string handler;
    std::string expectedArgument;
  };
  const std::vector<Case> cases{
      // The page's application takes addresses: the place goes along.
      {address("Help Page.html", "#topic"), "browser", address("Help Page.html", "#topic")},
      // It takes file names only: the page itself.
      {address("notes.xhtml", "#part"), "viewer", (disc / "notes.xhtml").string()},
      // No application for the page's type: the handler of file addresses.
      {address("manual.pdf", "#page=2"), "browser", address("manual.pdf", "#page=2")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const LaunchResult result = ShellExecute("open", c.target, {}, "", ShowState::Normal);
    ASSERT_EQ(result.code, kLaunchOk);
    EXPECT_TRUE(WaitFor([&] {
      return Contains(HandlerLog(c.handler), "|" + c.expectedArgument + "\n");
    })) << HandlerLog(c.handler);
    EXPECT_TRUE(WaitFor([&] { return !ProcessRunning(result.pid); }));
  }
  // A place in a page that is not there is still a missing file.
  EXPECT_EQ(ShellExecute("open", address("gone.html", "#topic"), {}, "", ShowState::Normal).code,
            kLaunchFileNotFound);
}

TEST(ShellExecute, ReportsTheDesignedFailureCodes) {
  const fs::path disc = FreshFolder("failures");
  WriteFile(disc / "manual.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
  WriteFile(disc / "data.bin", std::string("\x7f"
                                           "ELF\x02\x01\x01",
                                           7) +
                                   std::string(64, '\0'));
  struct Case {
    std::string target;
    std::string verb;
    std::string workingFolder;
    int code;
  };
  const std::vector<Case> cases{
      {(disc / "missing.exe").string(), "open", "", kLaunchFileNotFound},
      {"", "open", "", kLaunchFileNotFound},
      {(disc / "manual.pdf").string(), "open", "", kLaunchNoAssociation},
      {"ftp://files.example.com/", "open", "", kLaunchNoAssociation},
      {(disc / "manual.pdf").string(), "explore", "", kLaunchNoAssociation},
      {(disc / "data.bin").string(), "open", "", kLaunchAccessDenied},
      {(disc / "manual.pdf").string(), "open", (disc / "no such folder").string(),
       kLaunchPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " " + c.verb);
    const LaunchResult result =
        ShellExecute(c.verb, c.target, {}, c.workingFolder, ShowState::Hidden);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.pid, 0);
  }
}

// A stick-like folder: files read-only, no execute right anywhere, the folder itself too.
void MakeReadOnly(const fs::path& stick) {
  for (const auto& entry : fs::directory_iterator(stick)) {
    fs::permissions(entry.path(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  fs::permissions(stick, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
}

// Writes down its working folder and argument vector as the probe does.
const char* kRecordArguments = "printf '%s\\n' \"$(pwd)\" \"$0\" \"$@\" > argv.txt\n";

TEST(ShellExecute, StartsProgramsOffAStickWithoutExecuteRights) {
  const fs::path stick = FreshFolder("stick");
  fs::copy_file(CORVALE_ARGV_PROBE, stick / "Setup");
  WriteFile(stick / "start", std::string("#!/bin/sh\n") + kRecordArguments);
  // One argument after the interpreter, as the kernel passes it: -e stops at "false".
  WriteFile(stick / "strict",
            std::string("#! /bin/sh -e \n") + kRecordArguments + "false\necho after >> argv.txt\n");
  WriteFile(stick / "INSTALL.SH", kRecordArguments);  // no "#!": the shell's own rule
  MakeReadOnly(stick);
  const std::vector<std::string> args{"two words", "-x", "quote\"d", ""};
  for (const char* name : {"Setup", "start", "strict", "INSTALL.SH"}) {
    SCOPED_TRACE(name);
    const fs::path work = FreshFolder("work");
    const std::string program = (stick / name).string();
    const LaunchResult result =
        ShellExecute("open", program, args, work.string(), ShowState::Normal);
    ASSERT_EQ(result.code, kLaunchOk);
    ASSERT_GT(result.pid, 0);
    ASSERT_TRUE(WaitFor([&] { return !ProcessRunning(result.pid); }));
    // The same vector a program with the execute right gets: itself, then the arguments.
    EXPECT_EQ(ReadFile(work / "argv.txt"),
              work.string() + "\n" + program + "\ntwo words\n-x\nquote\"d\n\n");
  }
}

TEST(ShellExecute, RefusesElfProgramsNoLoaderHereCanRun) {
  const fs::path stick = FreshFolder("foreign");
  // Built for another machine: this system's loader is not its loader.
  PatchedProbe(stick / "arm",
               [](std::string&, ElfW(Ehdr) & header, ElfW(Phdr)*) { header.e_machine = EM_ARM; });
  // Names a loader that is not there.
  PatchedProbe(stick / "lost loader", [](std::string& bytes, ElfW(Ehdr) & header, ElfW(Phdr) * s) {
    const ElfW(Phdr)* interp = InterpreterSegment(header, s);
    ASSERT_NE(interp, nullptr);
    bytes[interp->p_offset + interp->p_filesz - 2] = 'X';
  });
  // No loader at all (static): only the kernel could start it, and it may not.
  PatchedProbe(stick / "static", [](std::string&, ElfW(Ehdr) & header, ElfW(Phdr) * s) {
    ElfW(Phdr)* interp = InterpreterSegment(header, s);
    ASSERT_NE(interp, nullptr);
    interp->p_type = PT_NULL;
  });
  MakeReadOnly(stick);
  for (const char* name : {"arm", "lost loader", "static"}) {
    const LaunchResult result =
        ShellExecute("open", (stick / name).string(), {}, "", ShowState::Normal);
    EXPECT_EQ(result.code, kLaunchAccessDenied) << name;
    EXPECT_EQ(result.pid, 0) << name;
  }
}

TEST(ProcessRunning, TellsChildrenAndOtherProcessesApart) {
  EXPECT_FALSE(ProcessRunning(0));
  EXPECT_FALSE(ProcessRunning(-1));
  EXPECT_TRUE(ProcessRunning(getpid()));  // not our child, but alive
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  EXPECT_TRUE(WaitFor([&] { return !ProcessRunning(child); }));
  EXPECT_NE(waitpid(child, nullptr, WNOHANG), child);  // already reaped: no zombie left
}

TEST(DefaultPrograms, FindTheProgramOfTheDefaultApplication) {
  const fs::path disc = FreshFolder("programs");
  WriteFile(disc / "notes.txt", "notes\n");
  WriteFile(disc / "manual.pdf", "%PDF-1.4\n");
  const std::string bin = PlatformSandbox().bin.string();
  struct Case {
    std::string fileOrUrl;
    std::string program;
  };
  const std::vector<Case> cases{
      {(disc / "notes.txt").string(), bin + "/testviewer"},
      {"readme.txt", bin + "/testviewer"},  // judged by its name when it is not there
      {"http://example.com/", bin + "/testbrowser"},
      {"mailto:a@example.com", bin + "/testmail"},
      {disc.string(), bin + "/testfiles"},
      {(disc / "manual.pdf").string(), ""},
      {"ftp://example.com/", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultProgramFor(c.fileOrUrl), c.program) << c.fileOrUrl;
  EXPECT_EQ(DefaultBrowserProgram(), bin + "/testbrowser");
}

TEST(DefaultPrograms, ContentTypesOfFilesFoldersAndAddresses) {
  const fs::path disc = FreshFolder("types");
  WriteFile(disc / "page.HTM", "<html><body>x</body></html>\n");
  EXPECT_EQ(ContentTypeOf((disc / "page.HTM").string()), "text/html");
  EXPECT_EQ(ContentTypeOf(disc.string()), "inode/directory");
  EXPECT_EQ(ContentTypeOf("HTTP://example.com"), "x-scheme-handler/http");
  EXPECT_EQ(ContentTypeOf("mailto:a@example.com"), "x-scheme-handler/mailto");
  EXPECT_EQ(ContentTypeOf("missing.pdf"), "application/pdf");
}

}  // namespace
}  // namespace corvale::platform
