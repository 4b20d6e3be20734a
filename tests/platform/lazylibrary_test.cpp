/*
 * Tests OpenLibrary and Bind against the system zlib. Bind is expected to return true and fill the
 * pointer for a symbol the library has. For a missing symbol or a null library handle it is
 * expected to return false and leave the pointer null.
 */
#include "platform/lazylibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace corvale::platform::detail {
namespace {

using VersionFunction = const char* (*)();

TEST(LazyLibrary, BindsWhatTheLibraryHasAndNothingElse) {
  void* zlib = OpenLibrary("libz.so.1");
  ASSERT_NE(zlib, nullptr);
  VersionFunction version = nullptr;
  ASSERT_TRUE(Bind(zlib, "zlibVersion", version));
  ASSERT_NE(version, nullptr);
  // Calling through the bound pointer shows it reaches the real function.
  EXPECT_EQ(std::strncmp(version(), "1.", 2), 0);

  VersionFunction missing = nullptr;
  EXPECT_FALSE(Bind(zlib, "corvaleNoSuchFunction", missing));
  EXPECT_EQ(missing, nullptr);
}

TEST(LazyLibrary, AMissingLibraryBindsNothing) {
  void* none = OpenLibrary("libcorvale-no-such-library.so.0");
  EXPECT_EQ(none, nullptr);
  VersionFunction function = nullptr;
  EXPECT_FALSE(Bind(none, "zlibVersion", function));
  EXPECT_EQ(function, nullptr);
}

}  // namespace
}  // namespace corvale::platform::detail
