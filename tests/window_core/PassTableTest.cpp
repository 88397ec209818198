#include "window/PassTable.h"

#include <gtest/gtest.h>

#include "Computed.h"

namespace {

TEST(PassTable, CopiedTextIsTabSeparatedWithAHeaderRow) {
  EXPECT_EQ(PassTableText(Computed(IntegrandX, 1, 2, 0.01), ","),
            "Проход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k - S_(k-1)\tОшибка S_k - I\tИтог\n"
            "1\t0,5\t1\t0,5\t0,5\t-1\t\n"
            "2\t0,25\t3\t0,9375\t0,4375\t-0,5625\t\n"
            "3\t0,125\t7\t1,203125\t0,265625\t-0,296875\t\n"
            "4\t0,0625\t15\t1,34765625\t0,14453125\t-0,15234375\t\n"
            "5\t0,03125\t31\t1,4228515625\t0,0751953125\t-0,0771484375\t\n"
            "6\t0,015625\t63\t1,461181640625\t0,038330078125\t-0,038818359375\t\n"
            "7\t0,0078125\t127\t1,48052978515625\t0,01934814453125\t-0,01947021484375\t\n"
            "8\t0,00390625\t255\t1,4902496337890625\t0,0097198486328125\t-0,"
            "0097503662109375\tрезультат\n");
  // Swapped limits: the sums and changes carry the sign, the step does not.
  EXPECT_EQ(PassTableCells(Computed(IntegrandX, 2, 1, 0.01), 1, "."),
            (std::vector<std::string>{"2", "0.25", "3", "-0.9375", "-0.4375", "0.5625", ""}));
  EXPECT_EQ(
      PassTableText(Computed(IntegrandX, 1, 1, 0.01), "."),
      "Проход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k - S_(k-1)\tОшибка S_k - I\tИтог\n");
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
