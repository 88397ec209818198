#include "window/PassTable.h"

#include <gtest/gtest.h>

#include "Computed.h"

namespace {

TEST(PassTable, CopiedTextIsTabSeparatedWithAHeaderRow) {
  EXPECT_EQ(PassTableText(Computed(IntegrandX, 1, 2, 0.01), ","),
            "Проход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k − S_k−1\tИтог\n"
            "1\t0,5\t1\t0,5\t0,5\t\n"
            "2\t0,25\t3\t0,9375\t0,4375\t\n"
            "3\t0,125\t7\t1,203125\t0,265625\t\n"
            "4\t0,0625\t15\t1,34765625\t0,14453125\t\n"
            "5\t0,03125\t31\t1,4228515625\t0,0751953125\t\n"
            "6\t0,015625\t63\t1,461181640625\t0,038330078125\t\n"
            "7\t0,0078125\t127\t1,48052978515625\t0,01934814453125\t\n"
            "8\t0,00390625\t255\t1,4902496337890625\t0,0097198486328125\tрезультат\n");
  // Swapped limits: the sums and changes carry the sign, the step does not.
  EXPECT_EQ(PassTableCells(Computed(IntegrandX, 2, 1, 0.01), 1, "."),
            (std::vector<std::string>{"2", "0.25", "3", "-0.9375", "-0.4375", ""}));
  EXPECT_EQ(PassTableText(Computed(IntegrandX, 1, 1, 0.01), "."),
            "Проход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k − S_k−1\tИтог\n");
}

TEST(PassTable, StatusSaysHowTheRunEnded) {
  TPassRecord cancelled = Computed(IntegrandCos, 0, 1, 0.001);
  cancelled.end = TRunEnd::Cancelled;
  cancelled.rows.resize(4);
  TPassRecord running = cancelled;
  running.end = TRunEnd::Running;
  const struct {
    TPassRecord record;
    const char* status;
  } rows[] = {
      {TPassRecord{}, "Вычислений ещё не было."},
      {Computed(IntegrandX, 1, 2, 0.01),
       "f(x)=x от 1 до 2, точность 0,01: на проходе 8 изменение меньше точности, результат "
       "1,4902496337890625."},
      {Computed(IntegrandX, 1, 1, 0.01),
       "f(x)=x от 1 до 1, точность 0,01: Invalid floating point operation"},
      {Computed(IntegrandSin, 0, 1, 0),
       "f(x)=sin(x) от 0 до 1, точность 0: Точность должна быть больше нуля"},
      {cancelled, "f(x)=cos(x) от 0 до 1, точность 0,001: вычисление отменено после прохода 4."},
      {running, "f(x)=cos(x) от 0 до 1, точность 0,001: идёт проход 5…"},
  };
  for (const auto& row : rows) EXPECT_EQ(PassRunStatus(row.record, ","), row.status);
}

}  // namespace
