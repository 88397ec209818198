/*
 * Checks how a recorded run is turned into text: the tab-separated copy, the cells with their
 * shorter forms, the trapezoid sums beside the rectangle sums, and the status. Most records come
 * from Computed, which runs the integrator and returns its log even when the run throws, so failed
 * runs are tested like finished ones. Row indexes count from 0 and passes from 1, so row 8 is pass
 * 9. The decimal separator is passed in by the caller, and both comma and point are tried.
 */
#include "window/PassTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Computed.h"

namespace {

// Closes the summary in the copied text, even for a run without rows; the status alone does not
// carry it.
constexpr const char* kNote =
    "S_k - левые прямоугольники при любом методе: 2^k - 1 слагаемых шириной h = (b - a)/2^k, "
    "последний отрезок не входит; T_k - трапеции на том же разбиении.";

// The copy starts with the summary's lines, then the header; every number has all its digits.
TEST(PassTable, CopiedTextIsTabSeparatedAfterTheSummaryAndTheHeader) {
  // Steps are powers of two, so the expected decimals are exact. Pass 2 sums (1 + 1.25 + 1.5) *
  // 0.25 = 0.9375. Trapezoids are exact for a straight line, hence 1.5 and error 0 in each row.
  // Pass 7 changes by 0.0193, pass 8 by 0.0097, the first below 0.01, so only row 8 is marked as
  // the result; the others end in an empty cell after their last tab.
  const TPassRecord x = Computed(IntegrandX, 1, 2, 0.01);
  const std::string summary =
      "f(x)=x от 1 до 2, точность 0,01:\nна проходе 8 изменение меньше точности,\nрезультат "
      "1,4902496337890625.\nинтеграл I = 1,5, ошибка S_8 - I = -0,0097503662109375.\n" +
      std::string(kNote) + "\n";
  const std::string header =
      "Проход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k - S_(k-1)\tОшибка S_k - I\t"
      "Трапеции T_k\tОшибка T_k - I\tИтог\n";
  EXPECT_EQ(PassTableText(x, ","),
            summary + header +
                "1\t0,5\t1\t0,5\t0,5\t-1\t1,5\t0\t\n"
                "2\t0,25\t3\t0,9375\t0,4375\t-0,5625\t1,5\t0\t\n"
                "3\t0,125\t7\t1,203125\t0,265625\t-0,296875\t1,5\t0\t\n"
                "4\t0,0625\t15\t1,34765625\t0,14453125\t-0,15234375\t1,5\t0\t\n"
                "5\t0,03125\t31\t1,4228515625\t0,0751953125\t-0,0771484375\t1,5\t0\t\n"
                "6\t0,015625\t63\t1,461181640625\t0,038330078125\t-0,038818359375\t1,5\t0\t\n"
                "7\t0,0078125\t127\t1,48052978515625\t0,01934814453125\t-0,01947021484375\t1,"
                "5\t0\t\n"
                "8\t0,00390625\t255\t1,4902496337890625\t0,0097198486328125\t-0,"
                "0097503662109375\t1,5\t0\tрезультат\n");
  // The selected rows alone, still after the summary and the header.
  EXPECT_EQ(PassTableText(x, ",", {1, 7}),
            summary + header +
                "2\t0,25\t3\t0,9375\t0,4375\t-0,5625\t1,5\t0\t\n"
                "8\t0,00390625\t255\t1,4902496337890625\t0,0097198486328125\t-0,"
                "0097503662109375\t1,5\t0\tрезультат\n");
  // Swapped limits: the sums, the changes and the trapezoids carry the sign, the step does not.
  EXPECT_EQ(PassTableCells(Computed(IntegrandX, 2, 1, 0.01), 1, "."),
            (std::vector<std::string>{"2", "0.25", "3", "-0.9375", "-0.4375", "0.5625", "-1.5", "0",
                                      ""}));
  // Equal limits end the run with an error before any pass is recorded: the error's text stands in
  // the summary, and the header is still copied with no rows under it.
  EXPECT_EQ(PassTableText(Computed(IntegrandX, 1, 1, 0.01), "."),
            "f(x)=x от 1 до 1, точность 0.01:\nInvalid floating point operation\n" +
                std::string(kNote) + "\n" + header);
}

// The trapezoid rule over each pass's partition, against the plain sum of its 2^k + 1 nodes.
TEST(PassTable, TrapezoidsAsTheirStraightforwardSum) {
  const struct {
    TIntegrand f;
    double lower, upper;
  } runs[] = {
      {IntegrandCos, 0, 1}, {IntegrandSin, 2, 5}, {IntegrandCos, 1, -3}, {IntegrandX, -1, 3}};
  for (const auto& run : runs) {
    const TPassRecord record = Computed(run.f, run.lower, run.upper, 1e-4);
    ASSERT_GE(record.rows.size(), 8u);
    // The nodes are walked upwards from the smaller limit; the sign of swapped limits is put back
    // through h at the end.
    const double a = std::min(run.lower, run.upper), b = std::max(run.lower, run.upper);
    // Twelve rows at most keep the plain sum cheap: pass 12 already has 4096 subintervals.
    for (int row = 0; row < 12 && row < static_cast<int>(record.rows.size()); ++row) {
      const std::int64_t n = std::int64_t{1} << record.rows[row].pass;
      const double h = (b - a) / static_cast<double>(n);
      // The two end nodes count half, the n - 1 inner ones in full.
      double t = (run.f(a) + run.f(b)) / 2;
      for (std::int64_t i = 1; i < n; ++i) t += run.f(a + static_cast<double>(i) * h);
      t *= run.lower <= run.upper ? h : -h;
      EXPECT_NEAR(TrapezoidSum(record, row), t, 1e-13) << row;
    }
    // Of second order: far nearer the integral than the sum it stands beside, once fine enough.
    const int last = static_cast<int>(record.rows.size()) - 1;
    EXPECT_LT(std::fabs(TrapezoidSum(record, last) - record.exact),
              std::fabs(record.rows[last].sum - record.exact) / 100);
  }
}

// Where the table is narrow the cells show fewer digits, never more than in full; the copy
// keeps them all.
TEST(PassTable, ShorterFormsOfEachCell) {
  const TPassRecord cos = Computed(IntegrandCos, 0, 1, 0.001);
  const std::vector<TListCell> cells = PassTableCellForms(cos, 8, ".");
  EXPECT_EQ(cells[3], (TListCell{"0.8408611549574933", "0.840861", "0.8409", "0.841", "0.84"}));
  // The forms keep all digits, then 6, 4, 3 and 2 significant ones. 0.001953125 lies exactly
  // halfway at six digits and goes to the even 0.00195312; at two digits 0.0020 loses its trailing
  // zero.
  EXPECT_EQ(cells[1], (TListCell{"0.001953125", "0.00195312", "0.001953", "0.00195", "0.002"}));
  EXPECT_EQ(cells[4].back(), "6.2E-4");
  // A cell may have fewer forms than the number columns; its last one then has to serve at
  // narrower levels too.
  EXPECT_EQ(cells[8], (TListCell{"результат", "результат", "рез."}));
  for (const TListCell& forms : cells)
    for (std::size_t i = 1; i < forms.size(); ++i) EXPECT_LE(forms[i].size(), forms[i - 1].size());
  EXPECT_EQ(PassTableCells(cos, 8, ".")[3], "0.8408611549574933");
  // Headers and cells are paired by position, so a column added to one list needs its counterpart
  // in the other.
  EXPECT_EQ(PassTableColumns().size(), PassTableCells(cos, 8, ".").size());
}

TEST(PassTable, StatusSaysHowTheRunEnded) {
  TPassRecord cancelled = Computed(IntegrandCos, 0, 1, 0.001);
  cancelled.end = TRunEnd::Cancelled;
  cancelled.rows.resize(4);
  // Copied after the cut to four rows, so both records stop at S_4: the cancelled one names pass 4
  // as its last, the running one names pass 5, the next after its last row.
  TPassRecord running = cancelled;
  running.end = TRunEnd::Running;
  const struct {
    TPassRecord record;
    const char* status;
  } rows[] = {
      {TPassRecord{}, "Вычислений ещё не было."},
      {Computed(IntegrandX, 1, 2, 0.01),
       "f(x)=x от 1 до 2, точность 0,01:\nна проходе 8 изменение меньше точности,\nрезультат "
       "1,4902496337890625.\nинтеграл I = 1,5, ошибка S_8 - I = -0,0097503662109375."},
      {Computed(IntegrandX, 1, 1, 0.01),
       "f(x)=x от 1 до 1, точность 0,01:\nInvalid floating point operation"},
      {Computed(IntegrandSin, 0, 1, 0),
       "f(x)=sin(x) от 0 до 1, точность 0:\nТочность должна быть больше нуля"},
      {cancelled,
       "f(x)=cos(x) от 0 до 1, точность 0,001:\nвычисление отменено после прохода 4.\nинтеграл I "
       "= 0,8414709848078965, ошибка S_4 - I = -0,022896198422613367."},
      {running,
       "f(x)=cos(x) от 0 до 1, точность 0,001:\nидёт проход 5…\nинтеграл I = 0,8414709848078965, "
       "ошибка S_4 - I = -0,022896198422613367."},
  };
  for (const auto& row : rows) EXPECT_EQ(PassRunStatus(row.record, ","), row.status);
}

}  // namespace
