// The tool's command line: help, version and wrong usage.
#include <gtest/gtest.h>

#include "cli/tool_runner.h"
#include "core/version.h"

namespace corvale::testing::cli {
namespace {

// Each spelling of the version option runs the tool on its own. The first check ties the output to
// core::kVersionText. The prefix check pins "corvale 8.0.0." separately, so a change to that
// constant alone makes this test fail.
TEST(CommandLineTest, VersionNamesTheProductVersion) {
  for (const char* option : {"--version", "-v"}) {
    const RunResult run = RunTool({option});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("corvale ") + core::kVersionText + "\n");
    // rfind with start position 0 can only match at position 0, so this is a starts-with test: it
    // yields 0 exactly when the output begins with the prefix.
    EXPECT_EQ(run.out.rfind("corvale 8.0.0.", 0), 0u);
    EXPECT_EQ(run.err, "");
  }
}

// One help request: the arguments handed to the tool and the exact first line it must print on
// standard output.
struct HelpCase {
  QStringList arguments;
  const char* usageLine;
};
// Lets googletest name a failing case by its joined arguments, such as "build -h", instead of
// printing the struct's raw bytes.
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.arguments.join(' ').toStdString(); }

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, PrintsUsageOnStandardOutput) {
  const RunResult run = RunTool(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 0);
  // Only the text before the first newline is compared. If there is no newline, find gives npos
  // and substr takes the whole output, so a bare usage line still matches.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), GetParam().usageLine);
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HelpTest,
    ::testing::Values(
        HelpCase{{"--help"}, "Usage: corvale [--help] [--version] COMMAND [options] [arguments]"},
        HelpCase{{"info", "--help"}, "Usage: corvale info [options] MENU.mnu"},
        HelpCase{{"build", "-h"}, "Usage: corvale build [options] -o TARGET MENU.mnu..."},
        HelpCase{{"list", "--help"}, "Usage: corvale list [options] AUTORUN"},
        HelpCase{{"extract", "--help"},
                 "Usage: corvale extract [options] AUTORUN [NAME...] -o DIR"},
        HelpCase{{"sample", "--help"}, "Usage: corvale sample [options] -o DIR"},
        HelpCase{{"render", "--help"}, "Usage: corvale render [options] MENU.mnu -o PREVIEW.png"},
        HelpCase{{"rerender", "-h"}, "Usage: corvale rerender [options] MENU.mnu"}));

// The message only needs to appear somewhere in standard error, so it can be a fragment of a
// longer line.
struct UsageCase {
  QStringList arguments;
  const char* message;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.arguments.join(' ').toStdString(); }

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, ExitsWithStatus2AndSaysWhy) {
  const RunResult run = RunTool(GetParam().arguments);
  // Stops the case when the tool crashed, since an exit status from a crash says nothing about
  // usage handling.
  ASSERT_FALSE(run.crashed);
  // Status 2 marks wrong usage. The compose tests expect status 1 when a description is refused,
  // so the two kinds of failure stay apart.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// An empty argument list must print the general usage. An -o whose value is an empty string is
// reported as if the menu file were missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(UsageCase{{}, "Usage: corvale"},
                      UsageCase{{"paint", "x.mnu"}, "corvale: unknown command 'paint'"},
                      UsageCase{{"--frobnicate"}, "corvale: Unknown option 'frobnicate'"},
                      UsageCase{{"info"}, "corvale: info reads exactly one menu file"},
                      UsageCase{{"info", "a.mnu", "b.mnu"}, "info reads exactly one menu file"},
                      UsageCase{{"info", "--json", "a.mnu"}, "Unknown option 'json'"},
                      UsageCase{{"build", "a.mnu"}, "build needs the application to write"},
                      UsageCase{{"build", "-o", "Start"}, "build needs at least one menu"},
                      UsageCase{{"list"}, "list reads exactly one autorun application"},
                      UsageCase{{"extract", "Start"}, "extract needs the folder to write into"},
                      UsageCase{{"extract", "-o", "out"}, "extract needs an autorun"},
                      UsageCase{{"sample"}, "sample needs the folder to write: -o DIR"},
                      UsageCase{{"sample", "-o", "out", "extra"}, "sample takes no arguments"},
                      UsageCase{{"render", "x.mnu"}, "render needs the picture to write"},
                      UsageCase{{"rerender"}, "rerender reads exactly one menu file"},
                      UsageCase{{"rerender", "x.mnu", "-o", ""}, "-o needs the menu file"}));

}  // namespace
}  // namespace corvale::testing::cli
