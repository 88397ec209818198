#include "window/Unit1.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "integration/PassLog.h"
#include "integration/ProgressEstimate.h"
#include "runtime/FormatCount.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "widgets/BackgroundWork.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "window/Unit1Layout.h"
#include "window/Unit2.h"

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kNoBreakSpace = "\u00A0";  // keeps a count on one line

// A running integral as the window shows it, and its stop request. The integrator reports
// from its own threads (StopRequested possibly from two at once); the window's thread reads
// Progress(). Neither side touches a window from here.
class TComputeProgress : public TPassObserver {
 public:
  TComputeProgress(TIntegrand f, double lower, double upper, double accuracy)
      : estimate_(f, lower, upper, accuracy) {}

  void Watch(const std::atomic<bool>& stop) { stop_ = &stop; }

  void PassDone(int pass, double sum, std::int64_t terms) override {
    const std::lock_guard lock(mutex_);
    estimate_.PassDone(pass, sum);
    passesDone_ = pass;
    termsBefore_ += terms;
    ahead_[static_cast<std::size_t>(pass)] = 0;
  }
  bool StopRequested(int pass, std::int64_t termsDone) override {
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

  TWorkProgress Progress() {
    const std::lock_guard lock(mutex_);
    std::int64_t running = 0;
    for (std::size_t p = static_cast<std::size_t>(passesDone_) + 1; p < ahead_.size(); ++p)
      running += ahead_[p];
    const std::int64_t terms = termsBefore_ + running;
    std::string text = Text(passesDone_ + 1, terms);
    // The run goes on until cancelled or refused at pass 31, but the user may stop it now.
    if (estimate_.PredictsUnreachable()) text += std::string("\n") + kUnreachable;
    return {text, estimate_.Fraction(running), Widest()};
  }

 private:
  static constexpr const char* kUnreachable = "Заданная точность, по-видимому, недостижима";

  // The widest text a run can show: pass 30 at most, with every term of passes 1 to 30.
  static std::string Widest() {
    return Text(30, (std::int64_t{1} << 31) - 32) + "\n" + kUnreachable;
  }

  static std::string Text(int pass, std::int64_t terms) {
    // "1 слагаемое", "21 слагаемое", but "11 слагаемых", "2 слагаемых".
    const bool one = terms % 10 == 1 && terms % 100 != 11;
    return "Вычисление: проход " + FormatCount(pass, kNoBreakSpace) + ", вычислено " +
           FormatCount(terms, kNoBreakSpace) + (one ? " слагаемое" : " слагаемых");
  }

  const std::atomic<bool>* stop_ = nullptr;
  std::mutex mutex_;
  TProgressEstimate estimate_;
  int passesDone_ = 0;
  std::int64_t termsBefore_ = 0;
  std::array<std::int64_t, 32> ahead_{};  // terms done in passes 1..31 not yet reported
};

}  // namespace

TForm1::TForm1() {
  RegisterField("RadioGroup1", RadioGroup1);
  RegisterField("RadioGroup2", RadioGroup2);
  RegisterField("Label1", Label1);
  RegisterField("Label2", Label2);
  RegisterField("Label3", Label3);
  RegisterField("Label4", Label4);
  RegisterField("Edit1", Edit1);
  RegisterField("Edit2", Edit2);
  RegisterField("Edit3", Edit3);
  RegisterField("Edit4", Edit4);
  RegisterField("Button1", Button1);
  RegisterField("Button2", Button2);
  RegisterField("Button3", Button3);
  RegisterHandler("Button1Click", &TForm1::Button1Click);
  RegisterHandler("Button2Click", &TForm1::Button2Click);
  RegisterHandler("Button3Click", &TForm1::Button3Click);
  LoadLayout(kUnit1Layout);
  popupMenu1_ = std::make_unique<TPopupMenu>(*this);
  popupMenu1_->Add("Ход вычисления…", "Ctrl+Shift+H",
                   [this](TObject* sender) { MenuItem1Click(sender); });
  popupMenu1_->AttachTo(*Edit4);
  popupMenu1_->AttachToBackground();
}

TForm1::~TForm1() = default;

void TForm1::MenuItem1Click(TObject* /*Sender*/) {
  if (form2_ == nullptr) form2_ = std::make_unique<TForm2>(*this, Passes);
  form2_->ShowBeside(*this);
}

void TForm1::ShowPasses() {
  if (form2_ != nullptr) form2_->Refresh();
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  const std::string separator = DecimalSeparator();
  // The first field that is not a number ends the command; the later ones are not read.
  const double lower = StrToFloat(Edit1->Text(), separator);
  const double upper = StrToFloat(Edit2->Text(), separator);
  const double accuracy = StrToFloat(Edit3->Text(), separator);

  TIntegrand integrand = nullptr;
  const int function = RadioGroup1->ItemIndex();
  if (function >= 0 && function < static_cast<int>(Integrands.size()))
    integrand = Integrands[function];
  else
    ShowMessage("Ничего не выбрано");
  // Both methods offered run the same rectangle sums; only the choice has to be made.
  const int method = RadioGroup2->ItemIndex();
  const bool methodChosen = method == 0 || method == 1;
  if (!methodChosen) ShowMessage("метод не выбран");
  if (integrand == nullptr || !methodChosen) return;

  // The sums run off the window's thread, which keeps the window painted meanwhile.
  // Passes records every pass as it ends; the window of the passes, when open, looks ten times a
  // second while the sums run and once more when they have ended, however they ended.
  TComputeProgress progress(integrand, lower, upper, accuracy);
  double result = 0.0;
  try {
    RunInBackground(
        [&](const std::atomic<bool>& stop) {
          progress.Watch(stop);
          result = LoggedRectangleIntegral(Passes, integrand, lower, upper, accuracy, &progress);
        },
        [&progress] { return progress.Progress(); }, [this] { ShowPasses(); });
  } catch (const EAbort&) {
    Passes.Cancel();  // even when the sums ended as the user cancelled: Edit4 stays as it was
    ShowPasses();
    throw;
  } catch (...) {
    ShowPasses();
    throw;
  }
  ShowPasses();
  Edit4->SetText(FormatFixed(result, 10, 6, separator));
}

void TForm1::Button2Click(TObject* /*Sender*/) {
  RadioGroup1->SetItemIndex(-1);
  RadioGroup2->SetItemIndex(-1);
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();
  Edit4->Clear();
}

void TForm1::Button3Click(TObject* /*Sender*/) {
  Close();
}
