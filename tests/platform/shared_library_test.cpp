// Libraries opened on first use: a host library found by its soname, one of
// its functions called through the table, and the errors a missing library or
// function gives.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(SharedLibraryTest, OpensTheFirstLibraryFoundAndCallsThroughIt) {
  SharedLibrary library;
  ASSERT_TRUE(library.Open({"libnot-a-library-of-this-host.so.9", "libm.so.6"})) << library.error();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(library.Get("cos", cosine));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(library.Open({"libnot-a-library-of-this-host.so.9"}));  // already open

  void (*missing)() = nullptr;
  EXPECT_FALSE(library.Get("no_such_function_here", missing));
  EXPECT_EQ(library.error(), "libm.so.6 has no function no_such_function_here");
}

TEST(SharedLibraryTest, SaysWhichLibraryItCouldNotLoad) {
  SharedLibrary library;
  EXPECT_FALSE(library.Open({"libnot-a-library-of-this-host.so.9"}));
  EXPECT_FALSE(library.is_open());
  EXPECT_EQ(library.error().rfind("Could not load libnot-a-library-of-this-host.so.9: ", 0), 0u)
      << library.error();
  EXPECT_EQ(library.Symbol("cos"), nullptr);
}

}  // namespace
}  // namespace orvane
