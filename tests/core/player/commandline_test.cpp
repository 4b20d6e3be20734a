#include "core/player/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_fixture.h"

namespace corvale::core {
namespace {

TEST(CommandLine, SplitsByTheCRuntimeRules) {
  struct Case {
    std::string text;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a   b  ", {"a", "b"}},
      {"\"D:\\data\"", {"D:\\data"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"a b\"y", {"xa by"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"C:\\dir\\file", {"C:\\dir\\file"}},  // backslashes alone are literal
      {"a\\\\b", {"a\\\\b"}},
      {"\"C:\\dir\\\\\"", {"C:\\dir\\"}},  // 2n backslashes + quote: n, and the quote closes
      {"a\\\"b", {"a\"b"}},                // 2n+1 backslashes + quote: n and a literal quote
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"\"a\"\"b\" c", {"a\"b", "c"}},  // "" inside quotes: a literal quote, still quoted
      {"\"a\"\"b c\"", {"a\"b c"}},
      {"\"open ended", {"open ended"}},
      {"-s /q \"\xE9t\xE9\"", {"-s", "/q", "\xE9t\xE9"}},  // bytes stay as they are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.text), c.args) << c.text;
  }
}

TEST(CommandLine, DrivePathArgumentsBecomeHostPaths) {
  const testing::DiscFolder disc;
  disc.File("Data/Read Me.txt");
  const testing::DiscFolder stick;
  DriveTable drives;
  drives.SetDrive('D', disc.Root());
  drives.SetDrive('F', stick.Root());
  const std::string d = disc.Root().string();
  struct Case {
    std::string text;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"D:\\data", {d + "/Data"}},
      {"\"d:\\DATA\\read me.TXT\"", {d + "/Data/Read Me.txt"}},  // names as for targets
      {"D:/data/new.txt", {d + "/Data/new.txt"}},                // missing names as written
      {"D:\\", {d + "/"}},
      {"F:\\out -v", {stick.Root().string() + "/out", "-v"}},
      {"E:\\data", {"E:\\data"}},  // a letter the drive table does not know
      {"D:data", {"D:data"}},
      {"D:", {"D:"}},
      {"-o D:\\data \"/x=D:\\data\"", {"-o", d + "/Data", "/x=D:\\data"}},
      {"\\\\server\\share D\\:x", {"\\\\server\\share", "D\\:x"}},
      {"\xE9t\xE9", {"\xC3\xA9t\xC3\xA9"}},  // Windows-1252 in, UTF-8 out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostArguments(c.text, drives), c.args) << c.text;
  }
}

}  // namespace
}  // namespace corvale::core
