// Launchers and the ".mnu" file type, checked with the desktop's own tools.
#include "setup/launchers.h"

#include <gtest/gtest.h>

#include "setup/fileassoc.h"
#include "setup_fixture.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

TEST(LaunchersTest, ExecWordsAreQuotedByTheDesktopEntryRules) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/U", "/U"},
      {"/opt/corvale/editor", "/opt/corvale/editor"},
      {"/opt/Autorun Corvale 8/Sample Menu", "\"/opt/Autorun Corvale 8/Sample Menu\""},
      {"/opt/a$b`c\"d\\e", "\"/opt/a\\$b\\`c\\\"d\\\\e\""},
      {"/opt/100%", "/opt/100%%"},
      {"/opt/it's (new)", "\"/opt/it's (new)\""},
      {"", "\"\""},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(QuoteExecArgument(word), quoted) << word;
  EXPECT_EQ(EscapeEntryValue("a\\b\nc"), "a\\\\b\\nc");
  EXPECT_EQ(FileUrl("/opt/Autorun Corvale 8/Help #1.html"),
            "file:///opt/Autorun%20Corvale%208/Help%20%231.html");
}

// Programs are started, documents and web pages opened as links; a missing target gives none.
TEST(LaunchersTest, EachKindOfTargetGetsItsEntry) {
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "Autorun Corvale 8";
  fs::create_directories(dest);
  for (const auto& file : ProductFiles()) PutFileBytes(dest / file.name, file.content);
  fs::permissions(dest / kEditorFileName, fs::perms(0755));
  PutFileBytes(dest / kSetupFileName, TextBytes("image"));
  fs::permissions(dest / kSetupFileName, fs::perms(0755));

  const std::string quotedDest = "\"" + dest.string();
  EXPECT_EQ(
      LauncherText((dest / kSetupFileName).string(), "Autorun Corvale Software Uninstall", "/U"),
      "[Desktop Entry]\nType=Application\nName=Autorun Corvale Software Uninstall\n"
      "Exec=" +
          quotedDest +
          "/Autorun Corvale Software Setup\" /U\n"
          "Icon=application-x-executable\nTerminal=false\n");
  EXPECT_EQ(LauncherText((dest / kHelpFileName).string(), "Autorun Corvale Help", ""),
            "[Desktop Entry]\nType=Link\nName=Autorun Corvale Help\nURL=" +
                FileUrl((dest / kHelpFileName).string()) + "\nIcon=help-browser\n");
  EXPECT_NE(LauncherText((dest / kOnlineFileName).string(), "Autorun Corvale Online", "")
                .find("\nType=Link\nName=Autorun Corvale Online\nURL=https://corvale.org/\n"),
            std::string::npos);
  EXPECT_EQ(LauncherText((dest / "missing").string(), "Missing", ""), "");
  std::string error;
  EXPECT_TRUE(CreateShortcut((dest / "missing").string(), (dest / "Missing.desktop").string(),
                             "Missing", "", error));
  EXPECT_FALSE(fs::exists(dest / "Missing.desktop"));
}

TEST(LaunchersTest, DefaultApplicationEditsKeepTheRestOfMimeApps) {
  const std::string type(kMenuMimeType);
  struct Case {
    std::string before, entry, after;
  };
  const std::vector<Case> cases{
      {"", "e.desktop", "[Default Applications]\n" + type + "=e.desktop;\n"},
      {"[Added Associations]\ntext/plain=v.desktop;\n", "e.desktop",
       "[Added Associations]\ntext/plain=v.desktop;\n\n[Default Applications]\n" + type +
           "=e.desktop;\n"},
      {"[Default Applications]\ntext/plain=v.desktop\n" + type + "=old.desktop;\n\n[Other]\nk=v\n",
       "e.desktop",
       "[Default Applications]\ntext/plain=v.desktop\n" + type + "=e.desktop;\n\n[Other]\nk=v\n"},
      {"[Default Applications]\n" + type + "=e.desktop;\ntext/plain=v.desktop\n", "",
       "[Default Applications]\ntext/plain=v.desktop\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(SetDefaultApplication(c.before, type, c.entry), c.after);
    EXPECT_EQ(DefaultApplication(c.after, type), c.entry);
  }
}

// The type is known to the desktop while installed and forgotten after; a second removal
// finds nothing to take back.
TEST(LaunchersTest, TheMenuTypeComesAndGoes) {
  if (!HaveTool("update-mime-database") || !HaveTool("xdg-mime") || !HaveTool("gio")) {
    GTEST_SKIP() << "needs update-mime-database, xdg-mime and gio (shared-mime-info, "
                    "xdg-utils, libglib2.0-bin)";
  }
  SetupSandbox sandbox;
  const fs::path menu = sandbox.root() / "Start.MNU";
  WriteText(menu, "not really a menu");
  const AssociationFolders folders{sandbox.folders().dataHome, sandbox.folders().configHome};
  auto typeOfMenu = [&] {
    return RunTool("xdg-mime", {"query", "filetype", QString::fromStdString(menu.string())},
                   sandbox.ProcessEnvironment())
        .output;
  };
  EXPECT_NE(typeOfMenu(), kMenuMimeType);

  WriteText(sandbox.folders().configHome + "/mimeapps.list",
            "[Default Applications]\ntext/plain=v.desktop\n");
  std::string error;
  ASSERT_TRUE(AssociateExtension(".mnu", "/opt/Autorun Corvale 8/Autorun Corvale Menu Editor",
                                 "Autorun Corvale Menu", folders, error))
      << error;
  EXPECT_EQ(typeOfMenu(), kMenuMimeType);
  const std::string mimeApps = ReadText(sandbox.folders().configHome + "/mimeapps.list");
  EXPECT_EQ(DefaultApplication(mimeApps, kMenuMimeType), kHandlerEntryName);
  EXPECT_EQ(DefaultApplication(mimeApps, "text/plain"), "v.desktop");
  const auto query = RunTool("xdg-mime", {"query", "default", QString(kMenuMimeType.data())},
                             sandbox.ProcessEnvironment());
  EXPECT_EQ(query.output, kHandlerEntryName);
  const fs::path handler = fs::path(folders.dataHome) / "applications" / kHandlerEntryName;
  EXPECT_NE(
      ReadText(handler).find("Exec=\"/opt/Autorun Corvale 8/Autorun Corvale Menu Editor\" %f\n"),
      std::string::npos);
  if (HaveTool("desktop-file-validate")) {
    const auto check = RunTool("desktop-file-validate", {QString::fromStdString(handler.string())},
                               sandbox.ProcessEnvironment());
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
  }

  EXPECT_FALSE(RemoveExtensionKey(".mnu", folders));
  EXPECT_NE(typeOfMenu(), kMenuMimeType);
  EXPECT_FALSE(fs::exists(handler));
  EXPECT_EQ(ReadText(sandbox.folders().configHome + "/mimeapps.list"),
            "[Default Applications]\ntext/plain=v.desktop\n");
  EXPECT_TRUE(RemoveExtensionKey(".mnu", folders));
}

}  // namespace
}  // namespace corvale::setup
