#include "window/PassTable.h"

#include <cstddef>

#include "runtime/FormatShortest.h"

namespace {

constexpr const char* kMark = "результат";

}  // namespace

std::vector<std::string> PassTableHeader() {
  return {"Проход k", "Шаг h", "Слагаемых", "Сумма S_k", "Изменение S_k − S_k−1", "Итог"};
}

std::vector<std::string> PassTableCells(const TPassRecord& record, int row,
                                        std::string_view separator) {
  const TPassRow& pass = record.rows.at(static_cast<std::size_t>(row));
  return {std::to_string(pass.pass),
          FormatShortest(pass.step, separator),
          std::to_string(pass.terms),
          FormatShortest(pass.sum, separator),
          FormatShortest(pass.change, separator),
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
                          FormatShortest(record.accuracy, separator) + ": ";
  const std::string passes = std::to_string(record.rows.size());
  switch (record.end) {
    case TRunEnd::Running:
      return run + "идёт проход " + std::to_string(record.rows.size() + 1) + "…";
    case TRunEnd::Converged:
      return run + "на проходе " + passes + " изменение меньше точности, результат " +
             FormatShortest(record.rows.back().sum, separator) + ".";
    case TRunEnd::Cancelled:
      return run + (record.rows.empty() ? "вычисление отменено."
                                        : "вычисление отменено после прохода " + passes + ".");
    case TRunEnd::Failed:
    case TRunEnd::None:
      break;
  }
  return run + record.message;
}
