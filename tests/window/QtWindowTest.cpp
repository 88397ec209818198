#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "support/FillIn.h"
#include "support/GuiTest.h"
#include "support/SlowComputations.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/qt/QtFormatSettings.h"
#include "widgets/qt/QtHandles.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

namespace {

// The window as a person meets it: shown, with every dialog recorded instead of shown.
class MainWindow : public testing::Test {
 protected:
  MainWindow() : form(std::make_unique<TForm1>()) {
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form)));
  }

  // The layout's 96-dpi pixels on this screen.
  static int Scaled(int pixels) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
  }

  DialogLog log;
  std::unique_ptr<TForm1> form;
};

std::string AccessibleName(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

struct ControlRow {
  const char* name;
  const char* className;
  int left, top, width, height;
  const char* text;
  std::vector<std::string> items;
  int tabOrder;  // -1: not in the tab order
};

}  // namespace

TEST_F(MainWindow, ControlsMatchTheLayout) {
  const ControlRow rows[] = {
      {"Label1", "TLabel", 104, 200, 79, 13, "Нижний пердел", {}, -1},
      {"Label2", "TLabel", 104, 248, 81, 13, "Верхний предел", {}, -1},
      {"Label3", "TLabel", 104, 296, 96, 13, "Точность рассчета", {}, -1},
      {"Label4", "TLabel", 104, 392, 81, 13, "Интеграл равен", {}, -1},
      {"RadioGroup1",
       "TRadioGroup",
       96,
       56,
       169,
       121,
       "RadioGroup1",
       {"f(x)=x", "f(x)=cos(x)", "f(x)=sin(x)"},
       0},
      {"RadioGroup2",
       "TRadioGroup",
       447,
       56,
       177,
       113,
       "RadioGroup2",
       {"Прямоугольник", "Трапеция"},
       1},
      {"Edit1", "TEdit", 224, 200, 65, 21, "", {}, 2},
      {"Edit2", "TEdit", 224, 248, 65, 21, "", {}, 3},
      {"Edit3", "TEdit", 224, 296, 65, 21, "", {}, 4},
      {"Edit4", "TEdit", 224, 392, 265, 21, "", {}, 5},
      {"Button1", "TButton", 472, 200, 121, 41, "Вычислить", {}, 6},
      {"Button2", "TButton", 472, 256, 121, 41, "Очистить", {}, 7},
      {"Button3", "TButton", 472, 312, 121, 41, "Выход", {}, 8},
  };
  std::vector<QWidget*> tabChain;  // the focus widgets in the expected tab order
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    TControl* control = form->FindComponent(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ClassName(), row.className);
    const QRect place = QtWidget(*control)->geometry();
    EXPECT_EQ(place.topLeft(), QPoint(Scaled(row.left), Scaled(row.top)));
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      // Labels size themselves to their text in whatever font the system has.
      EXPECT_EQ(label->Caption(), row.text);
      EXPECT_EQ(place.size(), QtWidget(*label)->sizeHint());
    } else {
      EXPECT_EQ(place.size(), QSize(Scaled(row.width), Scaled(row.height)));
    }
    if (auto* edit = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(edit->Text(), row.text);
    }
    if (auto* button = dynamic_cast<TButton*>(control)) {
      EXPECT_EQ(button->Caption(), row.text);
      EXPECT_TRUE(button->OnClick);
      EXPECT_FALSE(QtWidget(*button)->isDefault());
    }
    if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
      EXPECT_EQ(group->Caption(), row.text);
      EXPECT_EQ(group->Items(), row.items);
      for (int i = 1; i < static_cast<int>(row.items.size()); ++i) {  // one column, in order
        EXPECT_EQ(QtItemButton(*group, i)->x(), QtItemButton(*group, 0)->x());
        EXPECT_GT(QtItemButton(*group, i)->y(), QtItemButton(*group, i - 1)->y());
      }
      for (int i = 0; i < static_cast<int>(row.items.size()); ++i)
        tabChain.push_back(QtItemButton(*group, i));
    } else if (row.tabOrder >= 0) {
      tabChain.push_back(QtWidget(*control));
    }
  }
  for (std::size_t i = 0; i + 1 < tabChain.size(); ++i) {
    QWidget* next = tabChain[i]->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, tabChain[i + 1]) << tabChain[i]->objectName().toStdString() << " "
                                     << tabChain[i]->property("text").toString().toStdString();
  }
}

TEST_F(MainWindow, CaptionPlaceAndOuterSize) {
  EXPECT_EQ(form->Caption(), "Вычисление интеграла");
  EXPECT_EQ(QtWidget(*form)->windowTitle(), "Вычисление интеграла");
  // The outer size includes the frame where the platform draws one. The designed place, or,
  // on a screen too small for it, the place moved just enough (given by the test's runner).
  QPoint place(177, 261);
  if (const char* expected = std::getenv("EXPECTED_WINDOW_PLACE")) {
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(expected, "%d,%d", &left, &top), 2) << expected;
    place = QPoint(left, top);
  }
  EXPECT_EQ(QtWidget(*form)->frameGeometry(), QRect(place, QSize(Scaled(696), Scaled(480))));
  const QScreen* screen = QGuiApplication::primaryScreen();
  SaveScreenshot(QtWidget(*form), QString("window-%1dpi-x%2")
                                      .arg(screen->logicalDotsPerInch())
                                      .arg(screen->devicePixelRatio()));
}

TEST_F(MainWindow, ScreenReadersHearTheVisibleTexts) {
  const std::pair<QWidget*, const char*> rows[] = {
      {QtWidget(*form->Edit1), "Нижний пердел"},
      {QtWidget(*form->Edit2), "Верхний предел"},
      {QtWidget(*form->Edit3), "Точность рассчета"},
      {QtWidget(*form->Edit4), "Интеграл равен"},
      {QtWidget(*form->RadioGroup1), "RadioGroup1"},
      {QtItemButton(*form->RadioGroup1, 1), "f(x)=cos(x)"},
      {QtWidget(*form->RadioGroup2), "RadioGroup2"},
      {QtItemButton(*form->RadioGroup2, 0), "Прямоугольник"},
      {QtWidget(*form->Button1), "Вычислить"},
      {QtWidget(*form->Button2), "Очистить"},
      {QtWidget(*form->Button3), "Выход"},
  };
  for (const auto& [widget, name] : rows) EXPECT_EQ(AccessibleName(widget), name) << name;
}

// Screen readers hear the result while the focus stays on "Вычислить" (Qt 6.4 has no
// announcement: the field's value and description change, the name stays its label's), and
// both windows are frames.
TEST_F(MainWindow, ScreenReadersHearTheResultAndKnowTheWindows) {
  EXPECT_EQ(QAccessible::queryAccessibleInterface(QtWidget(*form))->role(), QAccessible::Window);
  form->MenuItem1Click(nullptr);
  ASSERT_NE(form->PassesForm(), nullptr);
  QAccessibleInterface* passes =
      QAccessible::queryAccessibleInterface(QtWidget(*form->PassesForm()));
  EXPECT_EQ(passes->role(), QAccessible::Window);
  EXPECT_EQ(passes->text(QAccessible::Name).toStdString(), "Ход вычисления");
  form->PassesForm()->Close();

  SetDecimalSeparator(".");
  ASSERT_EQ(FillInAndCompute(*form, {"1", "2", "0.01", 0, 0}, log), "1.490250");
  // Qt passes the events on only to a listening screen reader, which the offscreen platform
  // has none of: what it would read is the field's new description.
  EXPECT_EQ(QtWidget(*form->Edit4)->accessibleDescription().toStdString(),
            "Интеграл равен 1.490250");
  EXPECT_EQ(AccessibleName(QtWidget(*form->Edit4)), "Интеграл равен");
  ReadFormatSettings();
}

namespace {

class Compute : public MainWindow {
 protected:
  ~Compute() override { ReadFormatSettings(); }

  std::string Run(const Input& in) { return FillInAndCompute(*form, in, log); }
};

// Counts the events of one type that reach one object.
class EventCounter : public QObject {
 public:
  EventCounter(QObject* target, QEvent::Type type) : type_(type) {
    target->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*target*/, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

// Calls `onDialog` on every poll once the progress dialog shows, until it returns true.
class ProgressWatch {
 public:
  explicit ProgressWatch(std::function<bool(QProgressDialog&)> onDialog)
      : onDialog_(std::move(onDialog)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QProgressDialog* progress = VisibleProgress();
      if (progress != nullptr && onDialog_(*progress)) timer_.stop();
    });
    timer_.start(20);
  }

 private:
  std::function<bool(QProgressDialog&)> onDialog_;
  QTimer timer_;
};

// "Вычисление: проход 24, вычислено 16 777 215 слагаемых" (no-break spaces between groups),
// and a second line once the accuracy looks out of reach.
const QRegularExpression kProgressText(
    QString::fromUtf8("^Вычисление: проход (\\d+), вычислено (\\d{1,3}(?:\u00A0\\d{3})*) "
                      "(слагаемое|слагаемых)(\n(.*))?$"));

}  // namespace

// What the shared behaviour test cannot see on Qt: while the sums run, the window keeps
// repainting, and with the dialog up the pointer is an ordinary one again.
TEST_F(Compute, ALongComputationRepaintsWithAnOrdinaryPointer) {
  const TSlowComputations slow;
  SetDecimalSeparator(".");
  EventCounter paints(QtWidget(*form), QEvent::Paint);
  int polls = 0;
  bool cancelled = false;
  ProgressWatch watch([&](QProgressDialog& progress) {
    ++polls;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (polls == 1) {
      SaveScreenshot(&progress, "progress");
      paints.count = 0;
      QtWidget(*form)->update();
      return false;
    }
    if (polls < 4) return false;
    EXPECT_GT(paints.count, 0) << "the window stopped repainting";
    QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
    cancelled = true;
    return true;
  });
  EXPECT_EQ(Run({"0", "1000000", "1e-12", 1, 0}), "kept");
  EXPECT_TRUE(cancelled) << "no progress dialog";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Short computations look as they always did: no dialog, not even for a moment.
TEST_F(Compute, AShortComputationShowsNoProgress) {
  SetDecimalSeparator(".");
  const Input rows[] = {{"1", "2", "0.01", 0, 0}, {"0", "1", "1e-6", 1, 0}, {"1", "1", "1", 2, 0}};
  EventCounter shows(qApp, QEvent::Show);
  for (const Input& in : rows) {
    SCOPED_TRACE(in.accuracy);
    Run(in);
    for (QWidget* widget : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // The very number the integrator returns when called in place.
  EXPECT_EQ(Run({"0", "1", "1e-6", 1, 0}),
            FormatFixed(RectangleIntegral(IntegrandCos, 0.0, 1.0, 1e-6), 10, 6, "."));
}

// Not a test: measures the time from "Отмена" to the end of the command in the middle of
// pass 28, of 2^28 terms. Run it with --gtest_also_run_disabled_tests.
TEST_F(Compute, DISABLED_MeasureCancelLatency) {
  SetDecimalSeparator(".");
  QElapsedTimer sinceCancel;
  QElapsedTimer inPass;
  ProgressWatch watch([&](QProgressDialog& progress) {
    const QRegularExpressionMatch text = kProgressText.match(progress.labelText());
    if (text.captured(1).toInt() < 28) return false;
    if (!inPass.isValid()) inPass.start();
    if (inPass.elapsed() < 300) return false;  // well inside the pass
    sinceCancel.start();
    QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(Run({"0", "1000000", "1e-10", 1, 0}), "kept");
  ASSERT_TRUE(sinceCancel.isValid());
  std::printf("cancel latency: %lld ms\n", static_cast<long long>(sinceCancel.elapsed()));
}
