#include "window/ComputeProgress.h"

#include <algorithm>

#include "runtime/FormatCount.h"

namespace {

constexpr const char* kNoBreakSpace = "\u00A0";  // keeps a count on one line
constexpr const char* kUnreachable = "Заданная точность, по-видимому, недостижима";
constexpr const char* kCancel = "Отмена";
constexpr const char* kBarName = "Ход вычисления";

std::string Text(int pass, std::int64_t terms) {
  // "1 слагаемое", "21 слагаемое", but "11 слагаемых", "2 слагаемых".
  const bool one = terms % 10 == 1 && terms % 100 != 11;
  return "Вычисление: проход " + FormatCount(pass, kNoBreakSpace) + ", вычислено " +
         FormatCount(terms, kNoBreakSpace) + (one ? " слагаемое" : " слагаемых");
}

// The widest text a run can show: the last pass, with every term of passes 1 to it.
std::string Widest() {
  const auto allTerms = static_cast<std::int64_t>(TermsThroughPass(kMaxPasses));
  return Text(kMaxPasses, allTerms) + "\n" + kUnreachable;
}

}  // namespace

TComputeProgress::TComputeProgress(TIntegrand f, double lower, double upper, double accuracy)
    : estimate_(f, lower, upper, accuracy) {}

void TComputeProgress::PassDone(const TPassReport& report) {
  const std::lock_guard lock(mutex_);
  estimate_.PassDone(report.pass, report.sum);
  passesDone_ = report.pass;
  termsBefore_ += report.terms;
  ahead_[static_cast<std::size_t>(report.pass)] = 0;
}

bool TComputeProgress::StopRequested(int pass, std::int64_t termsDone) {
  {
    const std::lock_guard lock(mutex_);
    // Every pass not yet reported counts: the helper thread starts with the likely last one,
    // about half of the work, long before the passes in order reach it.
    if (pass > passesDone_) {
      std::int64_t& done = ahead_[static_cast<std::size_t>(pass)];
      done = std::max(done, termsDone);
    }
  }
  return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
}

TWorkProgress TComputeProgress::Progress() {
  const std::lock_guard lock(mutex_);
  std::int64_t running = 0;
  for (std::size_t p = static_cast<std::size_t>(passesDone_) + 1; p < ahead_.size(); ++p)
    running += ahead_[p];
  const std::int64_t terms = termsBefore_ + running;
  std::string text = Text(passesDone_ + 1, terms);
  // The run goes on until cancelled or refused past the last pass, but the user may stop it now.
  if (estimate_.PredictsUnreachable()) text += std::string("\n") + kUnreachable;
  TWorkProgress shown;
  shown.text = std::move(text);
  shown.fraction = estimate_.Fraction(running);
  shown.widest = Widest();
  shown.cancel = kCancel;
  shown.barName = kBarName;
  return shown;
}
