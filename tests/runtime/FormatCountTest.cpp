/*
 * Checks that integers over the whole 64-bit range are grouped in threes from the right, with the
 * separator the caller passes in.
 */
#include "runtime/FormatCount.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FormatCount, GroupsByThrees) {
  const struct {
    std::int64_t n;
    const char* shown;
  } rows[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1 000"},
      {16777215, "16 777 215"},
      {-1234, "-1 234"},
      {-123, "-123"},
      {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
      {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& row : rows) EXPECT_EQ(FormatCount(row.n, " "), row.shown) << row.n;
  // The no-break space is two bytes in UTF-8, so a separator cut to one char fails here.
  EXPECT_EQ(FormatCount(1234567, "\u00A0"), "1\u00A0234\u00A0567");
}
