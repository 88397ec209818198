// A seeded random user works the window for a while, written once against the layer and run on
// every backend; after every action the window must still answer, no dialog may be left open,
// the result field may change only through a successful computation (or the user's own typing,
// or Clear), and the window of the passes, opened, closed and resized among the actions, shows
// the last computation. Memory must not grow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "support/SlowComputations.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "window/PassTable.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <psapi.h>
#elif defined(__EMSCRIPTEN__)
#include <malloc.h>
#else
#include <fstream>
#endif

namespace {

constexpr int kFirstMeasure = 200;
constexpr long kGrowthBoundKiB = 64 * 1024;

long ResidentKiB() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.WorkingSetSize / 1024);
#elif defined(__EMSCRIPTEN__)
  // A page's memory only grows: what its heap has in use is what would leak.
  return static_cast<long>(mallinfo().uordblks / 1024);
#else
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4;
#endif
}

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::atoi(text) : fallback;
}

// What a computation with the window's present input must show, or nullopt when it must leave
// the result as it was. Runs the integrator in place: the window's run was short.
std::optional<std::string> ExpectedResult(TForm1& form) {
  try {
    const double lower = StrToFloat(form.Edit1->Text(), ".");
    const double upper = StrToFloat(form.Edit2->Text(), ".");
    const double accuracy = StrToFloat(form.Edit3->Text(), ".");
    const int f = form.RadioGroup1->ItemIndex();
    const int method = form.RadioGroup2->ItemIndex();
    if (f < 0 || method < 0) return std::nullopt;
    return FormatFixed(RectangleIntegral(Integrands[f], lower, upper, accuracy), 10, 6, ".");
  } catch (const Exception&) {
    return std::nullopt;
  }
}

class RandomUser {
 public:
  explicit RandomUser(unsigned seed) : rng_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A few random keys: digits, signs, Latin, Cyrillic and CJK letters, an emoji, Backspace.
  std::string Keys() {
    static const char* const kKeys[] = {"0", "1", "5", "9", ".", ",", "e", "E",  "+",  "-", " ",
                                        "a", "x", "z", "А", "б", "ё", "Щ", "数", "学", "😀", "\b"};
    std::string keys;
    for (int i = Below(12); i > 0; --i) keys += kKeys[Below(std::size(kKeys))];
    return keys;
  }

  std::string Number(bool accuracy) {
    if (accuracy) {
      if (Below(40) == 0) return "1e-300";  // a run of minutes, when the rest is valid
      static const char* const kAccuracies[] = {"0.1", "1e-3", "1e-5", "1e-6", "0.01", "0"};
      return kAccuracies[Below(6)];
    }
    static const char* const kLimits[] = {"0", "1", "2", "-1", "3.5", "1e-320", "1e2"};
    return kLimits[Below(7)];
  }

 private:
  std::mt19937 rng_;
};

// The window of the passes shows the record's last computation, row by row.
void ExpectPassesFollow(TForm1& form) {
  TForm2* passes = form.PassesForm();
  if (passes == nullptr || !passes->Visible()) return;
  const TPassRecord record = form.Passes.Snapshot();
  EXPECT_EQ(passes->ListView1->RowCount(), static_cast<int>(record.rows.size()));
  EXPECT_EQ(passes->Label1->Caption(), PassesSummary(record, "."));
}

}  // namespace

TEST(Soak, ARandomUserCannotBreakTheWindow) {
  const TSlowComputations slow;
  SetDecimalSeparator(".");
  const unsigned seed = static_cast<unsigned>(EnvironmentNumber("SOAK_SEED", 20261215));
  const int actions = EnvironmentNumber("SOAK_ACTIONS", 2000);
  std::printf("seed %u, %d actions (set SOAK_SEED and SOAK_ACTIONS to repeat others)\n", seed,
              actions);
  RandomUser user(seed);
  DialogLog log;
  auto form = std::make_unique<TForm1>();
  form->Show();
  gui::Wait(20);

  // Long runs are cancelled as a user would, each way in turn, after the window of the passes,
  // when open, has followed them for a moment and been resized meanwhile.
  int cancels = 0;
  int polls = 0;
  const gui::TTicker canceller(50, [&] {
    if (!gui::VisibleProgress()) return false;
    if (TForm2* passes = form->PassesForm(); passes != nullptr && passes->Visible()) {
      EXPECT_LE(passes->ListView1->RowCount(), 31);
      if (polls++ % 2 == 0) {
        gui::Resize(*passes, 300 + polls * 37 % 500, 200 + polls * 53 % 500);
        return false;
      }
    }
    gui::CancelProgress(static_cast<gui::TCancel>(cancels++ % 3));
    return false;
  });

  std::string result;  // what Edit4 must show
  bool pasted = false;
  long firstRss = 0;
  int computed = 0;
  int passesShown = 0;
  for (int action = 0; action < actions; ++action) {
    SCOPED_TRACE("action " + std::to_string(action));
    TEdit* const edits[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
    const int choice = user.Below(100);
    if (choice < 25) {
      TEdit* edit = edits[user.Below(4)];
      if (user.Below(3) == 0)
        gui::Paste(*edit, user.Keys());
      else
        gui::Type(*edit, user.Keys());
      if (edit == form->Edit4) result = edit->Text();  // the field is the user's to edit
    } else if (choice < 48) {
      for (int i = 0; i < 3; ++i) gui::Paste(*edits[i], user.Number(i == 2));
    } else if (choice < 58) {
      TRadioGroup* group = user.Below(2) == 0 ? form->RadioGroup1 : form->RadioGroup2;
      gui::Choose(*group, user.Below(group->ItemCount()));
    } else if (choice < 60) {
      gui::Click(*form->Button2);
      result.clear();
    } else if (choice < 61) {
      gui::Click(*form->Button3);
      EXPECT_FALSE(gui::Visible(*form));
      form = std::make_unique<TForm1>();  // the program would end; start it again
      form->Show();
      result.clear();
    } else if (choice < 64) {
      form->MenuItem1Click(nullptr);  // "Ход вычисления…", from a context menu or its shortcut
      ASSERT_NE(form->PassesForm(), nullptr);
      EXPECT_TRUE(form->PassesForm()->Visible());
      ++passesShown;
    } else if (choice < 66) {
      if (TForm2* passes = form->PassesForm()) {
        gui::CloseFromTitleBar(*passes);
        EXPECT_FALSE(passes->Visible());
        EXPECT_TRUE(gui::Visible(*form));
      }
    } else if (choice < 68) {
      if (TForm2* passes = form->PassesForm())
        gui::Resize(*passes, 100 + user.Below(900), 80 + user.Below(700));
    } else if (choice < 69 && user.Below(2) == 0) {
      // A run of seconds (cos on [0, 1000000]: x and sin could converge at once, and cos on
      // [0, 1] now ends in half a second), to be cancelled; the choices above rarely make one.
      gui::Paste(*form->Edit1, "0");
      gui::Paste(*form->Edit2, "1000000");
      gui::Paste(*form->Edit3, "1e-300");
      gui::Choose(*form->RadioGroup1, 1);
      gui::Choose(*form->RadioGroup2, user.Below(2));
      const int before = cancels;
      log.dialogs.clear();
      gui::Click(*form->Button1);
      // Cancelled, or (a fast machine, a slow user) refused at pass 31: either way no result.
      if (cancels == before) {
        ASSERT_EQ(log.dialogs.size(), 1u) << "neither cancelled nor refused";
        EXPECT_EQ(log.dialogs[0].text, "Заданная точность недостижима.");
      } else {
        for (const TDialog& dialog : log.dialogs) ADD_FAILURE() << "a dialog: " << dialog.text;
      }
      ExpectPassesFollow(*form);
    } else if (!pasted && action >= actions / 2) {
      pasted = true;
      TEdit* edit = edits[user.Below(3)];
      gui::Paste(*edit, std::string(100000, '7'));
      EXPECT_FALSE(edit->Text().empty());
    } else {
      const int before = cancels;
      log.dialogs.clear();
      if (user.Below(4) == 0)
        gui::PressEnter(*form->Button1);
      else
        gui::Click(*form->Button1);
      if (cancels == before && log.dialogs.empty()) {
        const std::optional<std::string> expected = ExpectedResult(*form);
        ASSERT_TRUE(expected.has_value()) << "a result without its computation";
        result = *expected;
        ++computed;
      }
      ExpectPassesFollow(*form);
    }

    EXPECT_EQ(form->Edit4->Text(), result);
    EXPECT_TRUE(gui::Visible(*form));
    EXPECT_FALSE(gui::VisibleProgress().has_value());
    EXPECT_FALSE(gui::ActiveDialog().has_value());
    EXPECT_FALSE(BackgroundWorkRunning());
    EXPECT_TRUE(gui::TakesInput(*form));
    if (action % 10 == 0) {
      bool answered = false;
      const gui::TTicker probe(0, [&] { return answered = true; });
      for (int i = 0; i < 200 && !answered; ++i) gui::Wait(1);
      EXPECT_TRUE(answered) << "the event loop did not answer";
    }
    if (action + 1 == kFirstMeasure) firstRss = ResidentKiB();
    if (testing::Test::HasFatalFailure()) return;
  }
  const long lastRss = ResidentKiB();
  std::printf(
      "%d computations, %d cancelled, the passes shown %d times; RSS %ld KiB after %d actions, "
      "%ld KiB after %d\n",
      computed, cancels, passesShown, firstRss, kFirstMeasure, lastRss, actions);
  EXPECT_TRUE(pasted);
  EXPECT_GT(computed, actions / 40);  // the invariants saw real results, not only errors
  EXPECT_GT(cancels, 0);
  EXPECT_GT(passesShown, 0);
  EXPECT_LT(lastRss - firstRss, kGrowthBoundKiB);
}
