// The window's behaviour as a person meets it, written once against the layer's interface and
// run on every backend: Compute, Clear, Exit, the dialogs, the errors, long runs and their
// cancelling, the worked examples under a full stop and a comma.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "support/DialogLog.h"
#include "support/FillIn.h"
#include "support/GuiDriver.h"
#include "support/SlowComputations.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "widgets/StartValues.h"
#include "widgets/TApplication.h"
#include "window/Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The window shown, with every dialog recorded instead of shown.
class Behaviour : public testing::Test {
 protected:
  Behaviour() : form(std::make_unique<TForm1>()) {
    form->Show();
    gui::Wait(20);
  }
  ~Behaviour() override { ReadFormatSettings(); }

  void ExpectInitialState() {
    for (TEdit* edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
      EXPECT_EQ(edit->Text(), "") << edit->Name();
    for (TRadioGroup* group : {form->RadioGroup1, form->RadioGroup2}) {
      EXPECT_EQ(group->ItemIndex(), -1) << group->Name();
      for (int i = 0; i < group->ItemCount(); ++i)
        EXPECT_FALSE(gui::Checked(*group, i)) << group->Name() << " item " << i;
    }
  }

  std::string Run(const Input& in) { return FillInAndCompute(*form, in, log); }

  DialogLog log;
  std::unique_ptr<TForm1> form;
};

// "Вычисление: проход 24, вычислено 16 777 215 слагаемых" (no-break spaces between groups),
// and a second line once the accuracy looks out of reach.
const std::regex kProgressText(
    "^Вычисление: проход ([0-9]+), вычислено [0-9]{1,3}(\u00A0[0-9]{3})* "
    "(слагаемое|слагаемых)(\n(.*))?$");
constexpr const char* kUnreachable = "Заданная точность, по-видимому, недостижима";

}  // namespace

TEST_F(Behaviour, StartsEmptyAndClearEmptiesAFilledInWindow) {
  ExpectInitialState();
  for (const bool filled : {true, false}) {
    SCOPED_TRACE(filled ? "filled in" : "empty");
    if (filled) {
      gui::Type(*form->Edit1, "1");
      gui::Type(*form->Edit2, "2");
      gui::Type(*form->Edit3, "0.01");
      form->Edit4->SetText("1.490250");
      gui::Choose(*form->RadioGroup1, 1);
      gui::Choose(*form->RadioGroup2, 0);
      EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
      EXPECT_EQ(form->Edit3->Text(), "0.01");
    }
    gui::Click(*form->Button2);
    ExpectInitialState();
  }
  EXPECT_TRUE(log.dialogs.empty());
  EXPECT_TRUE(gui::Visible(*form));
}

struct ResultRow {
  const char* separator;
  Input in;
  const char* shown;
};

TEST_F(Behaviour, ComputeShowsTheIntegralWithSixDecimals) {
  const ResultRow rows[] = {
      {".", {"1", "2", "0.01", 0, 0}, "1.490250"},     {".", {"1", "2", "0.01", 0, 1}, "1.490250"},
      {",", {"1", "2", "0,01", 0, 0}, "1,490250"},     {",", {"0", "1", "0,001", 1, 1}, "0,840861"},
      {".", {"0", "1", "0.001", 1, 0}, "0.840861"},    {".", {"1", "2", "0.01", 2, 1}, "0.949050"},
      {",", {"1", "2", "0,01", 2, 0}, "0,949050"},     {".", {"0", "5", "1e-9", 0, 1}, "0.000000"},
      {".", {" 2 ", "+1", "1E-2", 0, 0}, "-1.490250"},  // limits swapped: minus the integral
  };
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(std::string(row.separator) + " " + row.in.lower + " " + row.in.accuracy);
    SetDecimalSeparator(row.separator);
    EXPECT_EQ(Run(row.in), row.shown);
    EXPECT_TRUE(log.dialogs.empty());
  }
}

// The separator typed and shown is the user's locale's (a comma where the test runs a second
// time under a comma locale).
TEST_F(Behaviour, ComputeFollowsTheSystemLocale) {
  ReadFormatSettings();
  const std::string separator = DecimalSeparator();
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(separator, expected);
  }
  const std::string accuracy = "0" + separator + "01";
  EXPECT_EQ(Run({"1", "2", accuracy.c_str(), 0, 0}), "1" + separator + "490250");
  EXPECT_EQ(Run({"0", "1", ("0" + separator + "001").c_str(), 1, 0}), "0" + separator + "840861");
  EXPECT_TRUE(log.dialogs.empty());
}

struct Shown {
  TDialogIcon icon;
  const char* text;
};

struct FailureRow {
  const char* what;
  const char* separator;
  Input in;
  std::vector<Shown> dialogs;
};

// Every failure leaves the result field as it was and the window usable.
TEST_F(Behaviour, ComputeReportsBadInputAndMissingChoices) {
  constexpr auto kError = TDialogIcon::Error;
  constexpr auto kMessage = TDialogIcon::None;
  const FailureRow rows[] = {
      {"empty fields",
       ".",
       {"", "", "", 0, 0},
       {{kError, "'' is not a valid floating point value."}}},
      {"second field first to fail",
       ".",
       {"1", "abc", "x", 0, 0},
       {{kError, "'abc' is not a valid floating point value."}}},
      {"full stop under a comma",
       ",",
       {"0.5", "1", "0,1", 0, 0},
       {{kError, "'0.5' is not a valid floating point value."}}},
      {"no integrand", ".", {"1", "2", "0.01", -1, 0}, {{kMessage, "Ничего не выбрано"}}},
      {"no method", ".", {"1", "2", "0.01", 0, -1}, {{kMessage, "метод не выбран"}}},
      {"nothing chosen",
       ".",
       {"1", "2", "0.01", -1, -1},
       {{kMessage, "Ничего не выбрано"}, {kMessage, "метод не выбран"}}},
      {"equal limits",
       ".",
       {"1", "1", "0.01", 1, 0},
       {{kError, "Invalid floating point operation."}}},
      {"accuracy 0", ".", {"1", "2", "0", 0, 0}, {{kError, "Точность должна быть больше нуля."}}},
      {"beyond the double range",
       ".",
       {"1e500", "2", "0.01", 0, 0},
       {{kError, "Floating point overflow."}}},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.what);
    SetDecimalSeparator(row.separator);
    EXPECT_EQ(Run(row.in), "kept");
    ASSERT_EQ(log.dialogs.size(), row.dialogs.size());
    for (std::size_t i = 0; i < row.dialogs.size(); ++i) {
      EXPECT_EQ(log.dialogs[i].caption, TApplication::Title());
      EXPECT_EQ(log.dialogs[i].icon, row.dialogs[i].icon);
      EXPECT_EQ(log.dialogs[i].text, row.dialogs[i].text);
    }
  }
  SetDecimalSeparator(".");
  EXPECT_EQ(Run({"1", "2", "0.01", 2, 1}), "0.949050");
  EXPECT_TRUE(gui::Visible(*form));
  gui::SaveScreenshot(*form, "window-result");
}

// What the window shows after a command: the four fields, the two choices, the dialogs.
struct Seen {
  std::vector<std::string> texts;
  std::vector<int> choices;
  std::vector<std::pair<TDialogIcon, std::string>> dialogs;
};

struct LinkRow {
  const char* what;
  TStartValues link;
  Input typed;  // the same, typed and chosen by a person
  const char* shown;
};

// A link's computation is the one a person gets by typing its texts and making its choices: the
// same fields, choices, messages and result; a choice it lacks or that names no item is none.
TEST_F(Behaviour, ALinkComputesAsTheSameInputTyped) {
  SetDecimalSeparator(".");
  const LinkRow rows[] = {
      {"everything", {{"a", "1"}, {"b", "2"}, {"eps", "0.01"}, {"f", "0"}, {"m", "1"}},
       {"1", "2", "0.01", 0, 1}, "1.490250"},
      {"texts as typed, other names beside",
       {{"utm_source", "course"}, {"a", " 2 "}, {"b", "+1"}, {"eps", "1E-2"}, {"f", "2"},
        {"m", "0"}},
       {" 2 ", "+1", "1E-2", 2, 0}, "-0.949050"},
      {"the first of a repeated name",
       {{"a", "0"}, {"a", "x"}, {"b", "1"}, {"eps", "0.001"}, {"f", "1"}, {"m", "0"}},
       {"0", "1", "0.001", 1, 0}, "0.840861"},
      {"not a number", {{"a", "abc"}, {"b", "2"}, {"eps", "0.01"}, {"f", "1"}, {"m", "0"}},
       {"abc", "2", "0.01", 1, 0}, "kept"},
      {"markup is a text", {{"a", "<b>1</b>"}, {"b", "2"}, {"eps", "0.01"}, {"f", "1"}, {"m", "0"}},
       {"<b>1</b>", "2", "0.01", 1, 0}, "kept"},
      {"a field missing", {{"b", "1"}, {"eps", "0.01"}, {"f", "0"}, {"m", "0"}},
       {"", "1", "0.01", 0, 0}, "kept"},
      {"no integrand", {{"a", "1"}, {"b", "2"}, {"eps", "0.01"}, {"m", "0"}},
       {"1", "2", "0.01", -1, 0}, "kept"},
      {"an integrand past the items", {{"a", "1"}, {"b", "2"}, {"eps", "0.01"}, {"f", "3"}, {"m", "0"}},
       {"1", "2", "0.01", -1, 0}, "kept"},
      {"a method past the items", {{"a", "1"}, {"b", "2"}, {"eps", "0.01"}, {"f", "0"}, {"m", "2"}},
       {"1", "2", "0.01", 0, -1}, "kept"},
      {"choices that are no index",
       {{"a", "1"}, {"b", "2"}, {"eps", "0.01"}, {"f", "-1"}, {"m", "1.0"}},
       {"1", "2", "0.01", -1, -1}, "kept"},
      {"only a choice", {{"f", "1"}}, {"", "", "", 1, -1}, "kept"},
  };
  const auto look = [&] {
    Seen seen;
    for (const TEdit* edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
      seen.texts.push_back(edit->Text());
    for (const TRadioGroup* group : {form->RadioGroup1, form->RadioGroup2})
      seen.choices.push_back(group->ItemIndex());
    for (const TDialog& dialog : log.dialogs) seen.dialogs.emplace_back(dialog.icon, dialog.text);
    return seen;
  };
  for (const LinkRow& row : rows) {
    SCOPED_TRACE(row.what);
    gui::Click(*form->Button2);
    form->Edit4->SetText("kept");
    log.dialogs.clear();
    form->OpenComputation(row.link);
    const Seen linked = look();
    EXPECT_EQ(Run(row.typed), row.shown);
    const Seen typed = look();
    EXPECT_EQ(linked.texts, typed.texts);
    EXPECT_EQ(linked.choices, typed.choices);
    EXPECT_EQ(linked.dialogs, typed.dialogs);
    EXPECT_EQ(linked.dialogs.empty(), std::string(row.shown) != "kept");
  }
}

// Values that name nothing of a link's leave the window as it was.
TEST_F(Behaviour, ValuesOfOtherNamesAreNoComputation) {
  gui::Type(*form->Edit1, "1");
  form->OpenComputation({{"utm_source", "course"}, {"A", "1"}, {"eps ", "1"}});
  EXPECT_EQ(form->Edit1->Text(), "1");
  EXPECT_EQ(form->Edit2->Text(), "");
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), -1);
  EXPECT_TRUE(log.dialogs.empty());
}

// A field holds a pasted text of any length, and the command reads all of it: the
// conversion, its error and the result see the whole text.
TEST_F(Behaviour, ReadsALongPastedTextWhole) {
  SetDecimalSeparator(".");
  const std::string zeros(40000, '0');
  struct Row {
    std::string pasted;
    std::string shown;
    std::string error;
  };
  const Row rows[] = {
      {zeros + "1", "0.074758", ""},  // the number 1, not the 0 of its first 32,767 digits
      {zeros + "x", "kept", "'" + zeros + "x' is not a valid floating point value."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    gui::Click(*form->Button2);
    form->Edit4->SetText("kept");
    gui::Paste(*form->Edit1, row.pasted);
    EXPECT_EQ(form->Edit1->Text().size(), row.pasted.size());
    gui::Type(*form->Edit2, "2");
    gui::Type(*form->Edit3, "0.01");
    gui::Choose(*form->RadioGroup1, 1);
    gui::Choose(*form->RadioGroup2, 0);
    log.dialogs.clear();
    gui::Click(*form->Button1);
    EXPECT_EQ(form->Edit4->Text(), row.shown);
    if (row.error.empty()) {
      EXPECT_TRUE(log.dialogs.empty());
    } else {
      ASSERT_EQ(log.dialogs.size(), 1u);
      EXPECT_TRUE(log.dialogs[0].text == row.error) << "a text of " << log.dialogs[0].text.size();
    }
  }
}

// Enter on a focused button presses it, as Space and the mouse do.
TEST_F(Behaviour, EnterPressesTheFocusedButton) {
  gui::Type(*form->Edit1, "1");
  gui::PressEnter(*form->Button2);
  EXPECT_EQ(form->Edit1->Text(), "");
}

struct CancelRow {
  const char* how;
  const char* upper;  // cos on [0, upper]: seconds of passes
  const char* accuracy;
  bool unreachable;  // needs pass 31 or later
  gui::TCancel cancel;
};

// A computation that would take minutes keeps the window painted but deaf to input, shows its
// progress after a moment, and stops at once when cancelled, leaving the window as it was.
TEST_F(Behaviour, ALongComputationShowsProgressAndCanBeCancelled) {
  const TSlowComputations slow;
  SetDecimalSeparator(".");
  const CancelRow rows[] = {{"button", "1000000", "1e-12", true, gui::TCancel::Button},
                            {"Esc", "1000000", "1e-3", false, gui::TCancel::Escape},
                            {"close box", "1000000", "1e-10", true, gui::TCancel::CloseBox}};
  for (const CancelRow& row : rows) {
    SCOPED_TRACE(row.how);
    int polls = 0;
    double lastFraction = -1;
    int lastPass = 0;
    std::optional<Clock::time_point> cancelled;
    gui::TTicker watch(20, [&] {
      const std::optional<gui::TProgressView> progress = gui::VisibleProgress();
      if (!progress) return false;
      ++polls;
      EXPECT_EQ(progress->caption, TApplication::Title());
      EXPECT_EQ(progress->cancelCaption, "Отмена");
      std::smatch text;
      EXPECT_TRUE(std::regex_match(progress->text, text, kProgressText)) << progress->text;
      if (!text.empty()) {
        // Said from the third pass on, within the first moments; the run still goes on.
        EXPECT_EQ(text[5].str(), row.unreachable ? kUnreachable : "");
        EXPECT_GE(std::stoi(text[1]), lastPass);
        lastPass = std::stoi(text[1]);
      }
      EXPECT_GE(progress->fraction, lastFraction) << "the bar ran backward";
      EXPECT_LT(progress->fraction, 1.0);
      lastFraction = progress->fraction;
      if (polls == 1) {
        // Input to the window is dropped while the sums run: no typing, no second command.
        EXPECT_FALSE(gui::TakesInput(*form));
        gui::Type(*form->Edit1, "9");
        gui::Click(*form->Button2);
        gui::Click(*form->Button1);
        EXPECT_EQ(form->Edit1->Text(), "0");
        EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
        return false;
      }
      if (polls < 8) return false;  // a few updates, to see the bar move forward only
      cancelled = Clock::now();
      gui::CancelProgress(row.cancel);
      return true;
    });
    EXPECT_EQ(Run({"0", row.upper, row.accuracy, 1, 0}), "kept");
    ASSERT_TRUE(cancelled.has_value()) << "no progress dialog";
    // A stop that never comes, not its speed, is what this catches (the latency is measured
    // by MeasureCancelLatency): a loaded machine under Wine takes about 2 s here.
    EXPECT_LT(MsSince(*cancelled), 5000) << "cancelling took too long";
    EXPECT_GT(lastFraction, 0);
    EXPECT_TRUE(log.dialogs.empty());
    EXPECT_FALSE(gui::VisibleProgress().has_value());
    EXPECT_FALSE(BackgroundWorkRunning());
    EXPECT_TRUE(gui::TakesInput(*form));
  }
  EXPECT_EQ(Run({"1", "2", "0.01", 0, 0}), "1.490250");
  EXPECT_EQ(Run({"0", "1", "0.001", 1, 1}), "0.840861");
  EXPECT_TRUE(log.dialogs.empty());
}

// A pass far out (near 1.5·2^62, where every value once took the exact path) stops at once when
// cancelled in its middle, and the window computes the next input straight away.
TEST_F(Behaviour, ACancelInASlowPassLeavesTheWindowReady) {
  const TSlowComputations slow;
  SetDecimalSeparator(".");
  std::optional<Clock::time_point> shown, cancelled;
  gui::TTicker watch(20, [&] {
    if (!gui::VisibleProgress()) return false;
    if (!shown) shown = Clock::now();
    if (MsSince(*shown) < 1000) return false;  // well inside a pass of seconds
    cancelled = Clock::now();
    gui::CancelProgress(gui::TCancel::Button);
    return true;
  });
  EXPECT_EQ(Run({"6917529027641081856", "7205759403792793600", "1e-300", 1, 0}), "kept");
  ASSERT_TRUE(cancelled.has_value()) << "no progress dialog";
  EXPECT_LT(MsSince(*cancelled), 5000) << "cancelling took too long";
  EXPECT_TRUE(log.dialogs.empty());
  EXPECT_FALSE(BackgroundWorkRunning());
  EXPECT_TRUE(gui::TakesInput(*form));
  EXPECT_EQ(Run({"0", "1", "0.001", 1, 0}), "0.840861");
}

// Short computations look as they always did: no dialog, and the very number the integrator
// returns when called in place.
TEST_F(Behaviour, AShortComputationShowsNoProgress) {
  SetDecimalSeparator(".");
  bool seen = false;
  const gui::TTicker watch(5, [&] {
    seen = seen || gui::VisibleProgress().has_value();
    return false;
  });
  for (const Input& in :
       {Input{"1", "2", "0.01", 0, 0}, Input{"0", "1", "1e-6", 1, 0}, Input{"1", "1", "1", 2, 0}})
    Run(in);
  EXPECT_EQ(Run({"0", "1", "1e-6", 1, 0}),
            FormatFixed(RectangleIntegral(IntegrandCos, 0.0, 1.0, 1e-6), 10, 6, "."));
  EXPECT_FALSE(seen);
}

// An error raised in the worker reaches the error box as if computed in place, with no
// progress dialog left in front of it.
TEST_F(Behaviour, ErrorsOfTheWorkerReachTheErrorBox) {
  SetDecimalSeparator(".");
  struct Row {
    Input in;
    const char* text;
  };
  const Row rows[] = {
      {{"1e150", "2.5e154", "1e-9", 0, 0}, "Floating point overflow."},
      {{"1", "1", "0.1", 1, 0}, "Invalid floating point operation."},
      {{"0", "4.9e-324", "1e-9", 1, 0}, "Floating point division by zero."},
      // The sum passes the double range only at pass 27, after a second here.
      {{"1", "1.8961504240040985e154", "1e-9", 0, 0}, "Floating point overflow."},
      // Subnormal steps from pass 26: pass 31's step count rounds below 2^31, refused all the same.
      {{"0", "1e-300", "1e-310", 1, 0}, "Заданная точность недостижима."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    bool progressInFront = false;
    std::vector<std::string> texts;
    const TDialogHook outer = SetDialogHook([&](const TDialog& dialog) {
      texts.push_back(dialog.text);
      progressInFront = progressInFront || gui::VisibleProgress().has_value();
    });
    EXPECT_EQ(Run(row.in), "kept");
    SetDialogHook(outer);
    EXPECT_EQ(texts, std::vector<std::string>{row.text});
    EXPECT_FALSE(progressInFront);
    EXPECT_TRUE(gui::TakesInput(*form));
  }
}

namespace {

// Runs the application's loop with `end` queued inside it; fails instead of hanging when the
// loop does not end.
void ExpectRunEndsWhen(const std::function<void(TForm1&)>& end) {
  int argc = 1;
  char name[] = "integral";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  application.Initialize();
  TForm1* form = nullptr;
  application.CreateForm(form);
  ASSERT_EQ(application.MainForm(), form);
  bool stuck = false;
  const gui::TTicker start(0, [&] {
    end(*form);
    return true;
  });
  const gui::TTicker guard(10000, [&] {
    stuck = true;
    form->Close();
    return true;
  });
  EXPECT_EQ(application.Run(), 0);
  EXPECT_FALSE(stuck) << "the message loop kept running";
  EXPECT_FALSE(gui::Visible(*form));
}

}  // namespace

TEST(BehaviourLoop, ExitAndTheTitleBarEndTheProgram) {
  DialogLog log;
  ExpectRunEndsWhen([](TForm1& form) { gui::Click(*form.Button3); });
  ExpectRunEndsWhen([](TForm1& form) { gui::CloseFromTitleBar(form); });
  EXPECT_TRUE(log.dialogs.empty());
}

// Closing the window mid-computation stops the sums and ends the program at once.
TEST(BehaviourLoop, ClosingTheWindowDuringAComputationEndsTheProgram) {
  const TSlowComputations slow;
  for (const int afterMs : {150, 900}) {
    SCOPED_TRACE(afterMs);
    DialogLog log;
    std::optional<Clock::time_point> closed;
    bool progressShown = false;
    std::optional<gui::TTicker> closer;
    ExpectRunEndsWhen([&](TForm1& form) {
      gui::Type(*form.Edit1, "0");
      gui::Type(*form.Edit2, "1000000");  // seconds of passes, then refused
      gui::Type(*form.Edit3, "1e-12");
      form.RadioGroup1->SetItemIndex(1);
      form.RadioGroup2->SetItemIndex(0);
      closer.emplace(afterMs, [&] {
        progressShown = gui::VisibleProgress().has_value();
        closed = Clock::now();
        form.Close();
        return true;
      });
      gui::Click(*form.Button1);
      EXPECT_EQ(form.Edit4->Text(), "");
    });
    ASSERT_TRUE(closed.has_value());
    EXPECT_LT(MsSince(*closed), 5000) << "the program took too long to end";
    EXPECT_EQ(progressShown, afterMs > 500);
    EXPECT_FALSE(gui::VisibleProgress().has_value());
    EXPECT_FALSE(BackgroundWorkRunning());
    EXPECT_TRUE(log.dialogs.empty());
  }
}
