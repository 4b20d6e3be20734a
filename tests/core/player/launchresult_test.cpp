/*
 * Tests how the launch plan turns a button's command into a request, and how it reads the shell's
 * answer afterwards. The cases cover a missing target that is searched for on the disc, the
 * messages and extension menus that follow a "file not found" or "no association" answer, and the
 * required viewer check. Each test builds a button through the fixture and calls Interpret or
 * InterpretShellResult, then reads the branch, message and shell fields. The fixture's context,
 * disc and services are shared state: tests change switches or service answers between calls, and
 * read back the queries, clicks and walks they recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/player/launchplan.h"
#include "launch_fixture.h"

// Missing targets, the shell's answer and the viewer check.
namespace corvale::core {
namespace {

// Joins the gtest fixture with LaunchFixture, which supplies context, disc, services, Button and
// Interpret to every test below.
class LaunchResult : public ::testing::Test, public testing::LaunchFixture {};

// The file exists under sourceFolder with other letter case. The request's target is the command's
// lowercased name under D:\cd\, while the host paths keep the disc's own spelling, Guide.pdf.
TEST_F(LaunchResult, MissingFileFoundBesideTheContent) {
  context.sourceFolder = "D:\\cd\\";
  disc.File("cd/Guide.pdf");
  const LaunchRequest request = Interpret(Button("E:\\docs\\guide.pdf"));
  ASSERT_EQ(request.branch, LaunchBranch::Shell);
  EXPECT_TRUE(request.clickPlayedForSearch);
  EXPECT_EQ(services.clicks, std::vector<bool>{false});  // waiting, before the search
  EXPECT_EQ(request.shell.target, "D:\\cd\\guide.pdf");
  EXPECT_EQ(request.shell.workingFolder, "D:\\cd\\");
  EXPECT_EQ(request.shell.hostTarget, disc.Root() / "cd" / "Guide.pdf");
  EXPECT_EQ(request.shell.hostWorkingFolder, disc.Root() / "cd" / "");
  // No folder walk ran, because the first place the search looks already held the file.
  EXPECT_EQ(services.walks, 0);
}

TEST_F(LaunchResult, MissingFileFoundNowhere) {
  TZVButton button = Button("docs/none.pdf");
  button.exitOnClick = -1;
  const LaunchRequest request = Interpret(button);
  ASSERT_EQ(request.branch, LaunchBranch::Shell);
  EXPECT_EQ(request.shell.target, "docs\\none.pdf");
  // A relative target found nowhere keeps its name with backslashes, after two walks: one of the
  // source folder and one of the drive.
  EXPECT_EQ(services.walks, 2);

  // The shell then answers "file not found": the message names the command as stored.
  LaunchRequest after =
      InterpretShellResult(button, request.shell, {false, kShellFileNotFound}, context, services);
  EXPECT_EQ(after.branch, LaunchBranch::MissingFile);
  EXPECT_EQ(after.messageKind, MessageKind::Information);
  // It begins with the application title, which is the menu's title.
  EXPECT_EQ(after.messageText, "Sample Disc cannot find the specified file:\r\rdocs/none.pdf");

  // With this switch off, the branch is still MissingFile, but no message kind is set, so nothing
  // is shown.
  context.errorSwitches.reportMissingFile = false;
  after =
      InterpretShellResult(button, request.shell, {false, kShellFileNotFound}, context, services);
  EXPECT_EQ(after.branch, LaunchBranch::MissingFile);
  EXPECT_FALSE(after.messageKind);
}

TEST_F(LaunchResult, SuccessAndOtherFailuresTrackRestore) {
  disc.File("tool");
  TZVButton button = Button("D:\\tool");
  button.restoreOnClose = -1;
  const LaunchRequest request = Interpret(button);
  EXPECT_TRUE(request.shell.trackRestore);
  // Result code 5 is neither file-not-found nor no-association, so it ends like a success:
  // ShellFinished, the restore tracking kept and no message.
  for (const ShellResult result : {ShellResult{true, 0}, ShellResult{false, 5}}) {
    const LaunchRequest after =
        InterpretShellResult(button, request.shell, result, context, services);
    EXPECT_EQ(after.branch, LaunchBranch::ShellFinished);
    EXPECT_TRUE(after.shell.trackRestore);
    EXPECT_FALSE(after.messageKind);
  }
  button.restoreOnClose = 1;  // only exactly -1 watches the process
  EXPECT_FALSE(Interpret(button).shell.trackRestore);
}

TEST_F(LaunchResult, NoAssociationOpensTheExtensionMenuOrTells) {
  const TZVButton button = Button("docs\\Report.PDF");
  ShellRequest shell;
  shell.target = "D:\\docs\\Report.PDF";
  // The package lists pdf.mnu, the menu named from the target's extension lowercased ("Report.PDF"
  // gives "pdf.mnu"), so that menu is offered instead of a message.
  services.package = {"pdf.mnu"};
  LaunchRequest after =
      InterpretShellResult(button, shell, {false, kShellNoAssociation}, context, services);
  EXPECT_EQ(after.branch, LaunchBranch::NoViewer);
  EXPECT_EQ(after.menuName, "pdf.mnu");
  EXPECT_TRUE(after.menuPresent);
  EXPECT_FALSE(after.messageKind);

  services.package.clear();
  after = InterpretShellResult(button, shell, {false, kShellNoAssociation}, context, services);
  EXPECT_FALSE(after.menuPresent);
  EXPECT_EQ(after.messageKind, MessageKind::Warning);
  // The text quotes the button's command as stored and uses \r\n pairs, where the missing-file
  // message uses bare \r.
  EXPECT_EQ(after.messageText,
            "You do not appear to have a suitable viewer (or version) able to open the "
            "file:\r\n\r\ndocs\\Report.PDF");

  context.errorSwitches.reportMissingViewer = false;
  after = InterpretShellResult(button, shell, {false, kShellNoAssociation}, context, services);
  EXPECT_EQ(after.branch, LaunchBranch::NoViewer);
  EXPECT_FALSE(after.messageKind);

  // Without a ".", the target without its first character names the menu.
  EXPECT_EQ(NoViewerRequest(button, "Xreadme", context, services).menuName, "readme.mnu");
}

TEST_F(LaunchResult, RequiredViewer) {
  disc.File("Docs/Manual.pdf");
  services.associated = "/usr/bin/acroread";
  // The version answer is product, description and version. "Adobe Reader 9.1" normalises to
  // "Adobe Acrobat" version 9.1, so the "9 or above" requirement passes.
  services.version = {"Adobe Reader 9.1", "", "9.1"};
  services.package = {"pdf.mnu"};
  TZVButton button = Button("D:\\Docs\\Manual.pdf");
  button.requiresViewer = 1;
  button.viewerName = "Adobe Acrobat";
  button.viewerVersion = "9";
  button.viewerOrAbove = 1;
  LaunchRequest request = Interpret(button);
  EXPECT_EQ(request.branch, LaunchBranch::Shell);
  // The associated program is looked up by the target's file name lowercased, and its version is
  // then read from that program's path.
  EXPECT_EQ(services.programQueries.front(), "manual.pdf");  // lowercased file name
  EXPECT_EQ(services.versionQueries, std::vector<std::string>{"/usr/bin/acroread"});

  button.viewerOrAbove = 0;  // 9.1 is not 9
  request = Interpret(button);
  // A failed viewer check does not reach the shell: it takes the NoViewer branch and offers the
  // extension's menu.
  EXPECT_EQ(request.branch, LaunchBranch::NoViewer);
  EXPECT_EQ(request.menuName, "pdf.mnu");
  EXPECT_TRUE(request.menuPresent);

  button.requiresViewer = -1;  // only exactly 1 checks
  EXPECT_EQ(Interpret(button).branch, LaunchBranch::Shell);
}

TEST_F(LaunchResult, ViewerCheckLooksUpTheRightProgram) {
  TZVButton button;
  button.viewerName = "N/A";
  button.viewerVersion = "0";
  // Nothing to look up: the installed viewer is "N/A" version 0.
  EXPECT_TRUE(CheckRequiredViewer(button, "", services));
  EXPECT_TRUE(services.browserQueries.empty());
  EXPECT_TRUE(services.programQueries.empty());

  services.browser = "/usr/bin/firefox";
  services.version = {"Firefox Web Browser", "", "115.0"};
  button.viewerName = "firefox web browser";
  button.viewerVersion = "100";
  button.viewerOrAbove = 1;
  // A web address is looked up as a browser query, lowercased. Firefox 115.0 meets "100 or above",
  // and the name compares without regard to case.
  EXPECT_TRUE(CheckRequiredViewer(button, "WWW.Example.com", services));
  EXPECT_EQ(services.browserQueries, std::vector<std::string>{"www.example.com"});

  // A program without a name or version counts as none.
  services.version = {"Firefox Web Browser", "", ""};
  EXPECT_FALSE(CheckRequiredViewer(button, "www.example.com", services));
  // No program at all.
  services.browser.clear();
  services.version = {"Firefox Web Browser", "", "115.0"};
  EXPECT_FALSE(CheckRequiredViewer(button, "www.example.com", services));
}

}  // namespace
}  // namespace corvale::core
