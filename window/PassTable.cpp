/*
 * Turns the record of a run into text: cells for the table, tab-separated lines for the clipboard
 * and the sentences of the summary. It all comes from the TPassRecord passed in, and nothing is
 * kept between calls. PassTableCellForms gives each cell as a list of forms from full to short,
 * PassTableCells keeps the first of each, and PassTableText puts those under the summary and the
 * header. An integral that is not known arrives as NaN in record.exact, which is tested before an
 * error is written out.
 */
#include "window/PassTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "runtime/DecimalText.h"
#include "runtime/FormatShortest.h"

namespace {

constexpr const char* kMark = "результат";
constexpr const char* kShortMark = "рез.";
// The significant digits of a number's shorter forms, for ever narrower tables.
constexpr int kCompactDigits[] = {6, 4, 3, 2};
// The step and the terms stay while the numbers keep four digits: below, the sums' digits matter
// more than the two columns the pass number fixes.
constexpr int kKeepStepAndTermsTo = 2;

// The number in full and then shorter, none longer than the one before.
std::vector<std::string> NumberForms(double value, std::string_view separator) {
  std::vector<std::string> forms{FormatShortest(value, separator)};
  for (int digits : kCompactDigits) {
    const std::string compact = CompactNumber(value, digits, separator);
    // A form that gains nothing repeats the one before, so a number has five forms and an index
    // means the same digit count in each number column: index 2 is four digits, the level
    // kKeepStepAndTermsTo names. 0.125 keeps its text down to three digits and shortens only at
    // two.
    forms.push_back(compact.size() < forms.back().size() ? compact : forms.back());
  }
  return forms;
}

// NaN where the integral is not known, so the caller tests record.exact first.
double TrapezoidError(const TPassRecord& record, int row) {
  return TrapezoidSum(record, row) - record.exact;
}

}  // namespace

std::string CompactNumber(double value, int digits, std::string_view separator) {
  // Zero, infinities and NaN have no first significant digit to count from.
  if (!std::isfinite(value) || value == 0) return FormatShortest(value, separator);
  TDecimal d = DecimalDigits(std::fabs(value), digits);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  // The power places the decimal point relative to the first digit: 0.001 has power -2, 1234.5 has
  // power 4. A power above `digits` would need filler zeros that look like known digits.
  const bool positional = d.power >= -2 && d.power <= digits;
  // 1234.5 to six digits is 12345 with power 4, hence one decimal. 1000 is stripped to the digit 1
  // with power 4, where the difference is -3 and max makes it 0.
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.power);
  return (value < 0 ? "-" : "") +
         (positional ? PositionalText(d, decimals, separator) : GeneralText(d, separator));
}

// Plain hyphen-minus and parentheses: every face has them, and S_(k-1) reads one way only.
std::vector<std::string> PassTableHeader() {
  std::vector<std::string> headers;
  // Taken from the columns themselves, so that the copied header and the table agree in wording
  // and order.
  for (const TListColumn& column : PassTableColumns()) headers.push_back(column.headers.front());
  return headers;
}

std::vector<TListColumn> PassTableColumns() {
  return {{{"Проход k", "k"}},
          {{"Шаг h", "h"}, true, kKeepStepAndTermsTo},
          {{"Слагаемых", "n"}, true, kKeepStepAndTermsTo},
          {{"Сумма S_k", "S_k"}},
          {{"Изменение S_k - S_(k-1)", "S_k - S_(k-1)", "изм."}},
          {{"Ошибка S_k - I", "S_k - I"}},
          {{"Трапеции T_k", "T_k"}},
          {{"Ошибка T_k - I", "T_k - I"}},
          {{"Итог"}}};
}

std::string PassError(const TPassRecord& record, int row, std::string_view separator) {
  // Tested before the row is looked up. With a known integral a row out of range throws
  // std::out_of_range, and so does -1, which the cast turns into a huge index.
  if (std::isnan(record.exact)) return {};
  return FormatShortest(record.rows.at(static_cast<std::size_t>(row)).sum - record.exact,
                        separator);
}

double TrapezoidSum(const TPassRecord& record, int row) {
  const TPassRow& pass = record.rows.at(static_cast<std::size_t>(row));
  // The nodes are counted upwards from the smaller limit whichever way the limits were typed;
  // `sign` then gives the added part the direction pass.sum already has.
  const double a = std::min(record.lower, record.upper);
  const double b = std::max(record.lower, record.upper);
  const double h = pass.step;
  const double sign = record.lower <= record.upper ? 1.0 : -1.0;
  // x_(n-1) = a + (n - 1)·h: the last left end, the one node inside that S_k does not take.
  const double last = a + static_cast<double>(pass.terms) * h;
  // For f(x)=x on [0, 1] with h = 0.25 and 3 terms, S = 0.1875 and last = 0.75: adding 0.1875 for
  // the last subinterval and 0.125 for the ends gives 0.5, the exact integral.
  return pass.sum + sign * (h * record.f(last) + h * (record.f(b) - record.f(a)) / 2);
}

std::vector<TListCell> PassTableCellForms(const TPassRecord& record, int row,
                                          std::string_view separator) {
  const TPassRow& pass = record.rows.at(static_cast<std::size_t>(row));
  const bool known = !std::isnan(record.exact);
  const auto number = [separator](double v) { return NumberForms(v, separator); };
  const std::vector<std::string> none{""};
  std::vector<std::string> terms{std::to_string(pass.terms)};
  // The count is an integer, so its full form comes from to_string. Shortening can lengthen it:
  // 127 to two digits needs an exponent, so the cell keeps 127.
  for (int digits : kCompactDigits) {
    const std::string compact = CompactNumber(static_cast<double>(pass.terms), digits, separator);
    terms.push_back(compact.size() < terms.back().size() ? compact : terms.back());
  }
  const bool marked = row == record.MarkedRow();
  // The order must stay that of PassTableColumns, as cells and headers are matched by position
  // alone. The short mark stands third, at the index of the four-digit numbers.
  return {{std::to_string(pass.pass)},
          number(pass.step),
          terms,
          number(pass.sum),
          number(pass.change),
          known ? number(pass.sum - record.exact) : none,
          number(TrapezoidSum(record, row)),
          known ? number(TrapezoidError(record, row)) : none,
          marked ? std::vector<std::string>{kMark, kMark, kShortMark} : none};
}

std::vector<std::string> PassTableCells(const TPassRecord& record, int row,
                                        std::string_view separator) {
  std::vector<std::string> cells;
  for (const TListCell& forms : PassTableCellForms(record, row, separator))
    cells.push_back(forms.front());
  return cells;
}

std::string PassTableText(const TPassRecord& record, std::string_view separator,
                          const std::vector<int>& rows) {
  std::string text = PassesSummary(record, separator) + '\n';
  const auto add = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += cells[i];
    }
    text += '\n';
  };
  add(PassTableHeader());
  const int count = static_cast<int>(record.rows.size());
  // An empty list means every row, not none. Indices outside the record are skipped, so a list
  // holding only such indices yields the summary and the header.
  if (rows.empty()) {
    for (int row = 0; row < count; ++row) add(PassTableCells(record, row, separator));
  } else {
    for (int row : rows)
      if (row >= 0 && row < count) add(PassTableCells(record, row, separator));
  }
  return text;
}

std::string IntegrandName(TIntegrand f) {
  // Matched to Integrands by index: an integrand added or moved there needs the same change here.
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
      // Only finished passes have rows: with three recorded, the fourth is running.
      outcome = "идёт проход " + std::to_string(record.rows.size() + 1) + "…";
      break;
    case TRunEnd::Converged:
      // Reads the last row, so a converged run must have recorded at least one pass.
      outcome = "на проходе " + passes + " изменение меньше точности,\nрезультат " +
                FormatShortest(record.rows.back().sum, separator) + ".";
      break;
    case TRunEnd::Cancelled:
      outcome = record.rows.empty() ? "вычисление отменено."
                                    : "вычисление отменено после прохода " + passes + ".";
      break;
    case TRunEnd::Failed:
    case TRunEnd::None:
      // A failed run explains itself in the record's message. None has already returned above and
      // is listed to complete the switch.
      outcome = record.message;
      break;
  }
  // The integral itself and how far the last sum is from it: the accuracy bounds only the
  // change between passes.
  if (record.rows.empty() || std::isnan(record.exact)) return run + outcome;
  // The last row recorded, even when the run was cancelled or is still going.
  const int last = static_cast<int>(record.rows.size()) - 1;
  return run + outcome + "\nинтеграл I = " + FormatShortest(record.exact, separator) +
         ", ошибка S_" + std::to_string(record.rows.back().pass) +
         " - I = " + PassError(record, last, separator) + ".";
}

// Both methods offered run the same rectangle sum: a learner who chose the trapezoids is told
// so, and shown the trapezoid rule beside it.
std::string PassSumNote(const TPassRecord& record) {
  if (record.end == TRunEnd::None) return {};
  // For k = 3 that is 7 terms of width (b - a)/8, the eighth subinterval being the one left out.
  return "S_k - левые прямоугольники при любом методе: 2^k - 1 слагаемых шириной "
         "h = (b - a)/2^k, последний отрезок не входит; T_k - трапеции на том же разбиении.";
}

std::string PassesSummary(const TPassRecord& record, std::string_view separator) {
  const std::string note = PassSumNote(record);
  const std::string status = PassRunStatus(record, separator);
  // No line feed at the end in either case: PassTableText adds its own.
  return note.empty() ? status : status + '\n' + note;
}
