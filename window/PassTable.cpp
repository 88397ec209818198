#include "window/PassTable.h"

#include <cmath>
#include <cstddef>

#include "runtime/FormatShortest.h"

namespace {

constexpr const char* kMark = "результат";

}  // namespace

// Plain hyphen-minus and parentheses: every face has them, and S_(k-1) reads one way only.
std::vector<std::string> PassTableHeader() {
  return {"Проход k",       "Шаг h", "Слагаемых", "Сумма S_k", "Изменение S_k - S_(k-1)",
          "Ошибка S_k - I", "Итог"};
}

std::string PassError(const TPassRecord& record, int row, std::string_view separator) {
  if (std::isnan(record.exact)) return {};
  return FormatShortest(record.rows.at(static_cast<std::size_t>(row)).sum - record.exact,
                        separator);
}

std::vector<std::string> PassTableCells(const TPassRecord& record, int row,
                                        std::string_view separator) {
  const TPassRow& pass = record.rows.at(static_cast<std::size_t>(row));
  return {std::to_string(pass.pass),
          FormatShortest(pass.step, separator),
          std::to_string(pass.terms),
          FormatShortest(pass.sum, separator),
          FormatShortest(pass.change, separator),
          PassError(record, row, separator),
          row == record.MarkedRow() ? kMark : ""};
}

std::string PassTableText(const TPassRecord& record, std::string_view separator) {
  std::string text;
  const auto add = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += '\n';
  };
  add(PassTableHeader());
  for (int row = 0; row < static_cast<int>(record.rows.size()); ++row)
    add(PassTableCells(record, row, separator));
  return text;
}

std::string IntegrandName(TIntegrand f) {
  const char* names[] = {"f(x)=x", "f(x)=cos(x)", "f(x)=sin(x)"};
  for (std::size_t i = 0; i < Integrands.size(); ++i)
    if (Integrands[i] == f) return names[i];
  return {};
}

std::string PassRunStatus(const TPassRecord& record, std::string_view separator) {
  if (record.end == TRunEnd::None) return "Вычислений ещё не было.";
  const std::string run = IntegrandName(record.f) + " от " +
                          FormatShortest(record.lower, separator) + " до " +
                          FormatShortest(record.upper, separator) + ", точность " +
                          FormatShortest(record.accuracy, separator) + ":\n";
  const std::string passes = std::to_string(record.rows.size());
  std::string outcome;
  switch (record.end) {
    case TRunEnd::Running:
      outcome = "идёт проход " + std::to_string(record.rows.size() + 1) + "…";
      break;
    case TRunEnd::Converged:
      outcome = "на проходе " + passes + " изменение меньше точности,\nрезультат " +
                FormatShortest(record.rows.back().sum, separator) + ".";
      break;
    case TRunEnd::Cancelled:
      outcome = record.rows.empty() ? "вычисление отменено."
                                    : "вычисление отменено после прохода " + passes + ".";
      break;
    case TRunEnd::Failed:
    case TRunEnd::None:
      outcome = record.message;
      break;
  }
  // The integral itself and how far the last sum is from it: the accuracy bounds only the
  // change between passes.
  if (record.rows.empty() || std::isnan(record.exact)) return run + outcome;
  const int last = static_cast<int>(record.rows.size()) - 1;
  return run + outcome + "\nинтеграл I = " + FormatShortest(record.exact, separator) +
         ", ошибка S_" + std::to_string(record.rows.back().pass) + " - I = " +
         PassError(record, last, separator) + ".";
}
