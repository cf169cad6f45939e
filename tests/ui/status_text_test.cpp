#include "ui/status_text.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(StatusTextTest, EmulatedTimeReadsHoursMinutesAndSeconds) {
  struct Case {
    double ms;
    const char* text;
  };
  const Case cases[] = {
      {0, "   0h 0m 0.000000s"},
      {65123.456, "   0h 1m 5.123456s"},
      {3600000, "   1h 0m 0.000000s"},
      {3600000.0 * 25 + 59 * 60000 + 59500, "  25h59m59.500000s"},
      // Just short of a minute: the seconds carry over rather than read 60.
      {59999.9999999, "   0h 1m 0.000000s"},
      {3599999.9999999, "   1h 0m 0.000000s"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatEmulatedTime(c.ms), c.text) << c.ms;
  // The text the status panel is made wide enough for.
  EXPECT_EQ(FormatEmulatedTime(((9999.0 * 60 + 59) * 60 + 59.999999) * 1000), kLongestEmulatedTime);
}

}  // namespace
}  // namespace orvane
