/*
 * Checks how InterpretCommand turns a button's command into a LaunchRequest. It covers the branch,
 * the click sound and, for launches, the Windows target, arguments, working folder, verb and show
 * state next to their host forms. The leading text picks the handling: "*" does nothing, "$" shows
 * a message, a bare .mnu name opens a menu, "%NOPROC%" launches verbatim and "%" is relative to
 * the source folder. Tests put files on the fixture disc and read the recorded service calls.
 */
#include "core/player/launchplan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch_fixture.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;

class LaunchPlan : public ::testing::Test, public testing::LaunchFixture {};

TEST(LaunchText, ReplaceCurrentDriveAndDecodeMessage) {
  struct Case {
    const char* text;
    const char* replaced;
  };
  const std::vector<Case> cases = {
      {"%CD%:\\data", "D:\\data"},
      {"a %CD% b %CD%", "a D b D"},  // all of them, also at the very end
      {"%CD%%CD%", "DD"},
      {"%cd%", "%cd%"},  // exact
      {"%%CD%D%", "%DD%"},
      {"", ""},
  };
  // In "%%CD%D%" with D, the inner %CD% becomes D, giving "%DD%" with no new match. With C the
  // same step gives "%CD%", which is then replaced again.
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceCurrentDrive(c.text, 'D'), c.replaced) << c.text;
  }
  // Scanned from the start again: a replacement that makes a new "%CD%" replaces that too.
  EXPECT_EQ(ReplaceCurrentDrive("%%CD%D%", 'C'), "C");
  EXPECT_EQ(DecodeMessageText("one\xB6two\xB6"), "one\rtwo\r");
}

TEST_F(LaunchPlan, NoActionPlaysOnlyItsOwnSound) {
  TZVButton button = Button("*");
  button.exitOnClick = -1;
  button.minimizeOnClick = -1;
  // Exit and minimize are both on, yet this branch plays no click. Its own sound stays empty until
  // NoAction.wav exists in D:\, the fixture's program and source folder.
  LaunchRequest request = Interpret(button);
  EXPECT_EQ(request.branch, LaunchBranch::NoAction);
  EXPECT_EQ(request.clickSound, ClickSoundMode::None);
  EXPECT_FALSE(request.noActionSound);

  disc.File("NoAction.wav");
  request = Interpret(button);
  EXPECT_EQ(request.noActionSound, disc.Root() / "NoAction.wav");
}

TEST_F(LaunchPlan, MessageWithPilcrowLineBreak) {
  // The text after "$" is the message. Besides the line break, its Windows-1252 bytes reach the
  // request as UTF-8.
  const LaunchRequest request = Interpret(Button("$First line\xB6Second \xE9"));
  EXPECT_EQ(request.branch, LaunchBranch::Message);
  EXPECT_EQ(request.clickSound, ClickSoundMode::Waiting);
  EXPECT_EQ(request.messageKind, MessageKind::Information);
  EXPECT_EQ(request.messageText, "First line\rSecond \xC3\xA9");  // UTF-8 for the prompter
}

TEST_F(LaunchPlan, MenuCommands) {
  services.package = {"sub.mnu"};
  LaunchRequest request = Interpret(Button("Sub.MNU"));
  EXPECT_EQ(request.branch, LaunchBranch::OpenMenu);
  EXPECT_EQ(request.clickSound, ClickSoundMode::Waiting);
  EXPECT_EQ(request.menuName, "sub.mnu");
  EXPECT_TRUE(request.menuPresent);
  EXPECT_FALSE(request.messageKind);

  // A missing menu still takes the menu branch, with a warning that names the menu in lower case.
  request = Interpret(Button("Other.Mnu"));
  EXPECT_EQ(request.branch, LaunchBranch::OpenMenu);
  EXPECT_FALSE(request.menuPresent);
  EXPECT_EQ(request.messageKind, MessageKind::Warning);
  EXPECT_EQ(request.messageText, "Could not find menu:\rother.mnu");

  // With a folder it is a file to open, not a menu.
  disc.File("menus/sub.mnu");
  // Either slash gives the same backslash target, found from the source folder D:\.
  for (const char* command : {"menus\\sub.mnu", "menus/sub.mnu"}) {
    request = Interpret(Button(command));
    EXPECT_EQ(request.branch, LaunchBranch::Shell) << command;
    EXPECT_EQ(request.shell.target, "menus\\sub.mnu");
    EXPECT_EQ(request.shell.hostTarget, disc.Root() / "menus" / "sub.mnu");
  }
}

TEST_F(LaunchPlan, EmptyCommandClicksAsynchronously) {
  const LaunchRequest request = Interpret(Button(""));
  EXPECT_EQ(request.branch, LaunchBranch::Empty);
  EXPECT_EQ(request.clickSound, ClickSoundMode::Asynchronous);
}

// The source folder is on E, so %CD% becomes E. After "%NOPROC%" the target is taken as written,
// the button's arguments are dropped, and the window is hidden even though maximize is on.
TEST_F(LaunchPlan, VerbatimLaunch) {
  services.drives.SetDrive('E', disc.Root());
  context.sourceFolder = "E:\\";
  TZVButton button = Button("%NOPROC%%CD%:\\setup.exe", "-x %CD%");
  button.maximizeLaunched = -1;
  button.restoreOnClose = -1;
  const LaunchRequest request = Interpret(button);
  ASSERT_EQ(request.branch, LaunchBranch::Shell);
  const ShellRequest& shell = request.shell;
  EXPECT_EQ(shell.verb, "open");
  EXPECT_EQ(shell.target, "E:\\setup.exe");
  EXPECT_EQ(shell.hostTarget, disc.Root() / "setup.exe");
  EXPECT_EQ(shell.arguments, "");
  EXPECT_EQ(shell.workingFolder, "E:\\");
  EXPECT_EQ(shell.showState, kShowHidden);
  EXPECT_TRUE(shell.trackRestore);
  EXPECT_TRUE(services.clicks.empty());  // no search for a verbatim command

  // Case-sensitive: "%noproc%" is a source-relative file.
  EXPECT_EQ(Interpret(Button("%noproc%x")).shell.target, "E:\\noproc%x");
}

TEST_F(LaunchPlan, ArgumentQuoting) {
  disc.File("tool");
  struct Case {
    const char* command;
    const char* arguments;
    const char* passed;
  };
  // Quotes are added to "a b" and to the drive path that %CD% produces. Empty text, and text
  // starting with -, /, a backslash or a space, pass unchanged.
  const std::vector<Case> cases = {
      {"D:\\tool", "%CD%:\\data", "\"D:\\data\""},
      {"D:\\tool", "-s", "-s"},
      {"D:\\tool", "/q", "/q"},
      {"D:\\tool", "\\x", "\\x"},
      {"D:\\tool", " x", " x"},
      {"D:\\tool", "a b", "\"a b\""},
      {"D:\\tool", "", ""},
      {"\"D:\\tool\"", "x", "x"},  // a quoted target leaves the arguments alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Interpret(Button(c.command, c.arguments)).shell.arguments, c.passed) << c.arguments;
  }
}

TEST_F(LaunchPlan, DrivePathArgumentsReachTheProgramAsHostPaths) {
  disc.File("tool");
  disc.Folder("Data/Sub");
  const std::string data = (disc.Root() / "Data").string();
  struct Case {
    const char* arguments;
    std::vector<std::string> passed;
  };
  // The passed arguments are split into words, and each drive path is resolved on the disc with
  // its case corrected; a missing name is kept as written. A path after "/in=", or one on an
  // unknown letter, stays as Windows text.
  const std::vector<Case> cases = {
      {"%CD%:\\data", {data}},  // quoted first, then split
      {"-x %CD%:/DATA/sub \"%CD%:\\data\\new file\"", {"-x", data + "/Sub", data + "/new file"}},
      {"/in=%CD%:\\data", {"/in=D:\\data"}},
      {"Z:\\data", {"Z:\\data"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Interpret(Button("D:\\tool", c.arguments)).shell.hostArguments, c.passed)
        << c.arguments;
  }
}

TEST_F(LaunchPlan, SlashesAndDriveRelativeTargets) {
  disc.File("Docs/Manual.pdf");
  LaunchRequest request = Interpret(Button("docs/manual.pdf"));
  // Slashes become backslashes, and the working folder is the folder part of the target.
  EXPECT_EQ(request.shell.target, "docs\\manual.pdf");
  EXPECT_EQ(request.shell.workingFolder, "docs\\");
  EXPECT_EQ(request.shell.hostTarget, disc.Root() / "Docs" / "Manual.pdf");
  EXPECT_EQ(request.shell.hostWorkingFolder, disc.Root() / "Docs" / "");

  request = Interpret(Button("\\docs\\manual.pdf"));
  // A leading backslash takes the drive of the source folder.
  EXPECT_EQ(request.shell.target, "D:\\docs\\manual.pdf");
  EXPECT_EQ(request.shell.workingFolder, "D:\\docs\\");
  EXPECT_TRUE(services.clicks.empty());  // found where the command says: no search

  context.sourceFolder = "D:\\docs\\";
  request = Interpret(Button("%manual.pdf"));
  EXPECT_EQ(request.shell.target, "D:\\docs\\manual.pdf");
}

TEST_F(LaunchPlan, FolderTargetsAreExploredNotTracked) {
  disc.Folder("docs");
  TZVButton button = Button("D:\\docs\\");
  button.restoreOnClose = -1;
  const LaunchRequest request = Interpret(button);
  // A target ending in a backslash is a folder, so it is explored and never tracked, even with
  // restore on.
  EXPECT_EQ(request.shell.verb, "explore");
  EXPECT_FALSE(request.shell.trackRestore);
  EXPECT_EQ(request.shell.workingFolder, "D:\\docs\\");
  EXPECT_TRUE(services.clicks.empty());
  EXPECT_EQ(services.walks, 0);
}

// Any nonzero maximize flag, -1 or 1, gives a maximized window.
TEST_F(LaunchPlan, ShowStates) {
  disc.File("tool");
  for (const auto& [maximize, state] : std::vector<std::pair<int, int>>{
           {-1, kShowMaximized}, {1, kShowMaximized}, {0, kShowNormal}}) {
    TZVButton button = Button("D:\\tool");
    button.maximizeLaunched = maximize;
    EXPECT_EQ(Interpret(button).shell.showState, state) << maximize;
  }
}

TEST_F(LaunchPlan, WebTargetsGoToTheBrowser) {
  services.browser = "/usr/bin/firefox";
  TZVButton button = Button("WWW.example.com/a/b", "ignored");
  button.restoreOnClose = -1;
  LaunchRequest request = Interpret(button);
  // The text counts as a web address because it starts with www in any case, and the browser is
  // looked up with the text as written.
  EXPECT_EQ(services.browserQueries, std::vector<std::string>{"WWW.example.com/a/b"});
  EXPECT_EQ(request.shell.target, "/usr/bin/firefox");  // slashes of a web text stay
  EXPECT_EQ(request.shell.hostTarget, fs::path("/usr/bin/firefox"));
  EXPECT_FALSE(request.shell.targetIsAddress);
  // The address becomes the only argument, quoted. The button's own arguments are dropped, and no
  // working folder is set.
  EXPECT_EQ(request.shell.arguments, "\"WWW.example.com/a/b\"");
  EXPECT_EQ(request.shell.workingFolder, "");
  EXPECT_TRUE(request.shell.hostWorkingFolder.empty());
  EXPECT_EQ(request.shell.verb, "open");
  EXPECT_TRUE(request.shell.trackRestore);
  // What the browser's launcher is given on Linux.
  EXPECT_EQ(request.shell.webAddress, "http://WWW.example.com/a/b");
  EXPECT_EQ(Interpret(Button("https://example.com/x")).shell.webAddress, "https://example.com/x");
  EXPECT_EQ(Interpret(Button("ftp://example.com/f")).shell.webAddress, "ftp://example.com/f");

  services.browser.clear();
  request = Interpret(Button("http://example.com", "ignored"));
  // With no browser found, the address itself is the target, with no arguments and no launcher
  // address.
  EXPECT_EQ(request.shell.target, "http://example.com");
  EXPECT_TRUE(request.shell.targetIsAddress);
  EXPECT_EQ(request.shell.hostTarget, fs::path("http://example.com"));
  EXPECT_EQ(request.shell.arguments, "");
  EXPECT_EQ(request.shell.webAddress, "");
  EXPECT_TRUE(services.clicks.empty());
}

TEST_F(LaunchPlan, MailIsOpenedAndNeverTracked) {
  TZVButton button = Button("mailto:info@example.com");
  button.restoreOnClose = -1;
  const LaunchRequest request = Interpret(button);
  // Mail addresses go straight to the shell, with no browser lookup and no tracking, whatever the
  // restore flag says.
  EXPECT_EQ(request.shell.verb, "open");
  EXPECT_EQ(request.shell.target, "mailto:info@example.com");
  EXPECT_TRUE(request.shell.targetIsAddress);
  EXPECT_FALSE(request.shell.trackRestore);
  EXPECT_TRUE(services.browserQueries.empty());
  EXPECT_EQ(services.walks, 0);
}

TEST_F(LaunchPlan, IndexFilesOpenWithTheirProgram) {
  disc.File("index.PDX");
  services.associated = "/opt/idx/bin/idx";
  // A .pdx file, matched in any case, is opened by its associated program, which is asked for with
  // the Windows path.
  LaunchRequest request = Interpret(Button("D:\\index.pdx", "dropped"));
  EXPECT_EQ(services.programQueries, std::vector<std::string>{"D:\\index.pdx"});
  EXPECT_EQ(request.shell.target, "/opt/idx/bin/idx");
  // The program gets the quoted Windows path in place of the button's arguments and runs from its
  // own folder.
  EXPECT_EQ(request.shell.arguments, "\"D:\\index.pdx\"");
  EXPECT_EQ(request.shell.workingFolder, "/opt/idx/bin");
  EXPECT_EQ(request.shell.hostWorkingFolder, fs::path("/opt/idx/bin"));
  // The Linux program is given the file itself, as it is spelled on the disc.
  EXPECT_EQ(request.shell.hostDocument, disc.Root() / "index.PDX");

  services.associated.clear();
  request = Interpret(Button("D:\\index.pdx", "dropped"));
  // Without a program, the file itself is launched from its own folder, still with no arguments.
  EXPECT_EQ(request.shell.target, "D:\\index.pdx");
  EXPECT_EQ(request.shell.hostTarget, disc.Root() / "index.PDX");
  EXPECT_EQ(request.shell.arguments, "");
  EXPECT_TRUE(request.shell.hostDocument.empty());
  EXPECT_EQ(request.shell.workingFolder, "D:\\");
}

}  // namespace
}  // namespace corvale::core
