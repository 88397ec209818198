/*
 * Checks the text, fraction and stop answer given while a computation reports its passes. PassDone
 * takes a finished pass's number, step, term count and sum; StopRequested takes the terms so far
 * of a pass still running and answers whether to stop. Progress words the state these calls have
 * built up, so their order decides what each expectation sees.
 */
#include "window/ComputeProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

const std::string kNbsp = "\u00A0";
const std::string kUnreachable = "Заданная точность, по-видимому, недостижима";

// The counts probe Russian plural forms: 1, 21 and 1001 take the singular, while 11 and 111 also
// end in 1 but take the plural.
TEST(ComputeProgress, CountsThePassesAndTermsInWords) {
  struct Row {
    std::int64_t terms;
    std::string said;
  };
  const Row rows[] = {{0, "0 слагаемых"},
                      {1, "1 слагаемое"},
                      {2, "2 слагаемых"},
                      {11, "11 слагаемых"},
                      {21, "21 слагаемое"},
                      {111, "111 слагаемых"},
                      {1001, "1" + kNbsp + "001 слагаемое"}};
  for (const Row& row : rows) {
    TComputeProgress progress(IntegrandX, 0, 1, 1e-3);
    progress.PassDone({1, 0x1p-1, row.terms, 0.0});
    EXPECT_EQ(progress.Progress().text, "Вычисление: проход 2, вычислено " + row.said);
  }
}

TEST(ComputeProgress, CountsTermsOfPassesRunAheadAndSaysWhatCancels) {
  TComputeProgress progress(IntegrandX, 0, 1, 1e-3);
  EXPECT_EQ(progress.Progress().text, "Вычисление: проход 1, вычислено 0 слагаемых");
  progress.PassDone({1, 0x1p-1, 1, 0.0});
  // The helper thread's pass counts before the passes in order reach it, and a report once
  // the pass is done replaces it.
  EXPECT_FALSE(progress.StopRequested(9, 500));
  EXPECT_FALSE(progress.StopRequested(2, 2));
  // 1 term of finished pass 1, 2 so far of pass 2 and 500 of pass 9 make 503. Finishing pass 2
  // with 3 terms replaces its 2, hence 504 below.
  EXPECT_EQ(progress.Progress().text, "Вычисление: проход 2, вычислено 503 слагаемых");
  progress.PassDone({2, 0x1p-2, 3, 0.25});
  EXPECT_EQ(progress.Progress().text, "Вычисление: проход 3, вычислено 504 слагаемых");
  const TWorkProgress shown = progress.Progress();
  EXPECT_EQ(shown.cancel, "Отмена");
  // The widest text counts 30 passes of 2^k - 1 terms: 2^31 - 2 - 30 = 2 147 483 616.
  EXPECT_EQ(shown.widest, "Вычисление: проход 30, вычислено 2" + kNbsp + "147" + kNbsp + "483" +
                              kNbsp + "616 слагаемых\n" + kUnreachable);
  EXPECT_GT(shown.fraction, 0.0);
  EXPECT_LT(shown.fraction, 1.0);
}

TEST(ComputeProgress, AsksToStopOnceTheWatchedFlagIsSet) {
  TComputeProgress progress(IntegrandCos, 0, 1, 1e-3);
  EXPECT_FALSE(progress.StopRequested(1, 0));  // nothing watched yet
  std::atomic<bool> stop = false;
  progress.Watch(stop);
  EXPECT_FALSE(progress.StopRequested(1, 0));
  // Set only after Watch, so the new answer has to come from reading this same atomic again.
  stop = true;
  EXPECT_TRUE(progress.StopRequested(1, 0));
}

TEST(ComputeProgress, SaysOnASecondLineWhenTheAccuracyLooksOutOfReach) {
  // The sums of x on [0, 1]: the changes, about 1.5/2^k, fall below 1e-3 near pass 11, below
  // 1e-15 only far beyond the last pass.
  for (const double accuracy : {1e-3, 1e-15}) {
    TComputeProgress progress(IntegrandX, 0, 1, accuracy);
    progress.PassDone({1, 0x1p-1, 1, 0.0});
    progress.PassDone({2, 0x1p-2, 3, 0.1875});
    progress.PassDone({3, 0x1p-3, 7, 0.328125});
    // Any bound between the two accuracies would do; it only tells the rows apart.
    const bool unreachable = accuracy < 1e-10;
    EXPECT_EQ(progress.Progress().text, "Вычисление: проход 4, вычислено 11 слагаемых" +
                                            (unreachable ? "\n" + kUnreachable : std::string()))
        << accuracy;
  }
}

}  // namespace
