// The stored forms of a moment, and a local date and time read back to the
// moment it was written for.
#include <gtest/gtest.h>

#include "records/UDateTime.h"

namespace kometora {
namespace {

TEST(DateTime, StoredFormsReadBackToTheSameMoment) {
  const TDateTime Cases[] = {
      {2026, 12, 17, 10, 30, 5},
      {2024, 2, 29, 0, 0, 0},
      {1999, 12, 31, 23, 59, 59},
  };
  for (const TDateTime& when : Cases) {
    const auto moment = MomentOf(when);
    EXPECT_EQ(LocalDateTime(moment), when) << FormatDate(when);
    TDateTime read;
    ASSERT_TRUE(ParseWhen(StoredDate(moment), StoredTime(moment), read)) << FormatDate(when);
    EXPECT_EQ(read, when) << StoredDate(moment) << " " << StoredTime(moment);
  }
  EXPECT_EQ(StoredDate(MomentOf({2026, 3, 7, 9, 5, 4})), "07.03.2026");
  EXPECT_EQ(StoredTime(MomentOf({2026, 3, 7, 9, 5, 4})), "09:05:04");
}

TEST(DateTime, TodayIsTheLocalDateAtMidnight) {
  const TDateTime today = TodayLocal();
  const TDateTime now = LocalDateTime(std::chrono::system_clock::now());
  // Taken a moment apart: only a midnight between them may tell them apart.
  if (now.Day == today.Day) EXPECT_EQ(today, (TDateTime{now.Year, now.Month, now.Day}));
  EXPECT_EQ(today.Hour + today.Minute + today.Second, 0);
}

}  // namespace
}  // namespace kometora
