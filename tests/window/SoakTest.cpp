// A seeded random user works the window for a while; after every action the window must still
// answer, no dialog may be left open, and the result field may change only through a
// successful computation (or the user's own typing, or Clear).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "support/GuiTest.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "widgets/qt/QtFormatSettings.h"
#include "widgets/qt/QtHandles.h"
#include "window/Unit1.h"

namespace {

constexpr int kActions = 2000;
constexpr int kFirstMeasure = 200;
constexpr long kGrowthBoundKiB = 64 * 1024;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4;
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

  // Types a few random keys into `widget`: digits, signs, Latin, Cyrillic and CJK letters, an
  // emoji, and control keys (editing, Tab, Enter, Esc, undo).
  void Type(QWidget* widget) {
    static const QString kPrintable = QString::fromUtf8("0123456789.,eE+- abcxyz");
    static const QString kForeign = QString::fromUtf8("АБВабвёЖщ数学");
    static const Qt::Key kControls[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,
                                        Qt::Key_Return,    Qt::Key_Escape, Qt::Key_Home,
                                        Qt::Key_End,       Qt::Key_Left,   Qt::Key_Z};
    const int length = Below(12);
    for (int i = 0; i < length; ++i) {
      const int kind = Below(10);
      if (kind < 6) {
        QTest::keyClick(widget,
                        kPrintable.at(Below(static_cast<int>(kPrintable.size()))).toLatin1());
      } else if (kind < 8) {
        const QString text(kForeign.at(Below(static_cast<int>(kForeign.size()))));
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
      } else if (kind < 9) {
        const Qt::Key key = kControls[Below(9)];
        QTest::keyClick(widget, key, key == Qt::Key_Z ? Qt::ControlModifier : Qt::NoModifier);
      } else {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUtf8("😀"),
                            Qt::NoModifier);
      }
    }
  }

  QString Number(bool accuracy) {
    if (accuracy) {
      if (Below(100) == 0) return "1e-300";  // a run of minutes, to be cancelled
      static const char* const kAccuracies[] = {"0.1", "1e-3", "1e-5", "1e-6", "0.01", "0"};
      return kAccuracies[Below(6)];
    }
    static const char* const kLimits[] = {"0", "1", "2", "-1", "3.5", "1e-320", "1e2"};
    return kLimits[Below(7)];
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

TEST(Soak, ARandomUserCannotBreakTheWindow) {
  SetDecimalSeparator(".");
  unsigned seed = 20261215;
  if (const char* text = std::getenv("SOAK_SEED")) seed = static_cast<unsigned>(std::atol(text));
  std::printf("seed %u (set SOAK_SEED to repeat another)\n", seed);
  RandomUser user(seed);
  DialogLog log;
  auto form = std::make_unique<TForm1>();
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form)));

  // Long runs are cancelled as a user would, each way in turn.
  int cancels = 0;
  QTimer canceller;
  QObject::connect(&canceller, &QTimer::timeout, [&] {
    QProgressDialog* progress = VisibleProgress();
    if (progress == nullptr) return;
    switch (cancels++ % 3) {
      case 0:
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        break;
      case 1:
        QTest::keyClick(progress, Qt::Key_Escape);
        break;
      default:
        progress->close();
    }
  });
  canceller.start(50);

  std::string result;  // what Edit4 must show
  bool pasted = false;
  long firstRss = 0;
  int computed = 0;
  for (int action = 0; action < kActions; ++action) {
    SCOPED_TRACE("action " + std::to_string(action));
    TEdit* const edits[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4};
    const int choice = user.Below(100);
    if (choice < 30) {
      TEdit* edit = edits[user.Below(4)];
      if (user.Below(3) == 0) QTest::keyClick(QtWidget(*edit), Qt::Key_A, Qt::ControlModifier);
      user.Type(QtWidget(*edit));
      if (edit == form->Edit4) result = edit->Text();  // the field is the user's to edit
    } else if (choice < 55) {
      for (int i = 0; i < 3; ++i) {
        QtWidget(*edits[i])->selectAll();
        QTest::keyClicks(QtWidget(*edits[i]), user.Number(i == 2));
      }
    } else if (choice < 67) {
      TRadioGroup* group = user.Below(2) == 0 ? form->RadioGroup1 : form->RadioGroup2;
      QTest::mouseClick(QtItemButton(*group, user.Below(static_cast<int>(group->Items().size()))),
                        Qt::LeftButton);
    } else if (choice < 69) {
      QTest::mouseClick(QtWidget(*form->Button2), Qt::LeftButton);
      result.clear();
    } else if (choice < 70) {
      QTest::mouseClick(QtWidget(*form->Button3), Qt::LeftButton);
      EXPECT_FALSE(QtWidget(*form)->isVisible());
      form = std::make_unique<TForm1>();  // the program would end; start it again
      form->Show();
      result.clear();
    } else if (!pasted && action >= kActions / 2) {
      pasted = true;
      TEdit* edit = edits[user.Below(3)];
      QApplication::clipboard()->setText(QString(100000, QChar('7')));
      QtWidget(*edit)->selectAll();
      QTest::keyClick(QtWidget(*edit), Qt::Key_V, Qt::ControlModifier);
      EXPECT_FALSE(edit->Text().empty());
    } else {
      const int before = cancels;
      log.dialogs.clear();
      if (user.Below(4) == 0) {
        QtWidget(*form->Button1)->setFocus();
        QTest::keyClick(QtWidget(*form->Button1), Qt::Key_Return);
      } else {
        QTest::mouseClick(QtWidget(*form->Button1), Qt::LeftButton);
      }
      if (cancels == before && log.dialogs.empty()) {
        const std::optional<std::string> expected = ExpectedResult(*form);
        ASSERT_TRUE(expected.has_value()) << "a result without its computation";
        result = *expected;
        ++computed;
      }
    }

    EXPECT_EQ(form->Edit4->Text(), result);
    EXPECT_TRUE(QtWidget(*form)->isVisible());
    EXPECT_EQ(VisibleProgress(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(BackgroundWorkRunning());
    bool answered = false;
    QTimer::singleShot(0, [&] { answered = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(answered) << "the event loop did not answer";
    if (action + 1 == kFirstMeasure) firstRss = ResidentKiB();
    if (testing::Test::HasFatalFailure()) return;
  }
  const long lastRss = ResidentKiB();
  std::printf("%d computations, %d cancelled; RSS %ld KiB after %d actions, %ld KiB after %d\n",
              computed, cancels, firstRss, kFirstMeasure, lastRss, kActions);
  EXPECT_TRUE(pasted);
  EXPECT_GT(computed, 50);  // the invariants saw real results, not only errors
  EXPECT_GT(cancels, 0);
  EXPECT_LT(lastRss - firstRss, kGrowthBoundKiB);
}
