#include "core/player/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace corvale::core
