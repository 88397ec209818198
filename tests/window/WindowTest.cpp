/*
 * Drives the real main form with simulated keys and clicks and checks what a user would see:
 * layout, tab order, accessible names, results, error boxes, progress and cancelling. The
 * MainWindow fixture shows a fresh form while dialogs go to a log, and Compute adds Run, which
 * clears the window, types one set of input, presses the button and hands back the result field.
 * That press returns after the computation has ended, so anything that must happen meanwhile is
 * driven from timers. The MainWindowLoop tests build their own application and run its message
 * loop. The decimal separator is shared by the whole process, so tests set it before typing
 * numbers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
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
#include "support/GuiTest.h"
#include "widgets/BackgroundWork.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/qt/QtFormatSettings.h"
#include "widgets/qt/QtHandles.h"
#include "window/Unit1.h"

namespace {

// The window as a person meets it: shown, with every dialog recorded instead of shown.
class MainWindow : public testing::Test {
 protected:
  // Waiting for exposure matters because the simulated input and the geometry checks need a window
  // that is really on screen. The check is an EXPECT because ASSERT macros contain a return and do
  // not compile in a constructor.
  MainWindow() : form(std::make_unique<TForm1>()) {
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form)));
  }

  // The layout's 96-dpi pixels on this screen.
  static int Scaled(int pixels) {
    // The result is rounded to the nearest pixel: at 120 dpi a width of 79 gives 98.75 and so 99,
    // and at 96 dpi numbers pass through unchanged.
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
  }

  // Key clicks add to what a field already holds, so this expects an empty window. Edit4 is set
  // directly with a filler text, since nothing is computed here; the point is that four fields and
  // both groups have something to clear.
  void Fill() {
    QTest::keyClicks(QtWidget(*form->Edit1), "1");
    QTest::keyClicks(QtWidget(*form->Edit2), "2");
    QTest::keyClicks(QtWidget(*form->Edit3), "0.01");
    form->Edit4->SetText("1.490250");
    QTest::mouseClick(QtItemButton(*form->RadioGroup1, 1), Qt::LeftButton);
    QTest::mouseClick(QtItemButton(*form->RadioGroup2, 0), Qt::LeftButton);
  }

  void ExpectInitialState() {
    for (TEdit* edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
      EXPECT_EQ(edit->Text(), "") << edit->Name();
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), -1);
    EXPECT_EQ(form->RadioGroup2->ItemIndex(), -1);
    // The buttons are checked besides ItemIndex, because a group could report -1 while one of its
    // buttons still looks chosen.
    for (TRadioGroup* group : {form->RadioGroup1, form->RadioGroup2})
      for (int i = 0; i < static_cast<int>(group->Items().size()); ++i)
        EXPECT_FALSE(QtItemButton(*group, i)->isChecked()) << group->Name() << " item " << i;
  }

  // Declared before the form, so it is built first and destroyed last, and dialogs are recorded
  // for the form's whole life.
  DialogLog log;
  std::unique_ptr<TForm1> form;
};

// Asks Qt's accessibility layer rather than the widget, so a name that comes from a neighbouring
// label is seen too. The widget must be one for which Qt supplies an accessible interface.
std::string AccessibleName(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

// One expected control. Positions and sizes are in 96-dpi pixels and go through Scaled before
// comparing; width and height are not used for labels. The text is the caption, or the content for
// an edit field, and items matter for radio groups alone.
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
  // Texts are compared character for character, spelling included, so a caption changed in the
  // form must be changed here and in the accessibility test as well.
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
  // Filled in row order; of tabOrder only the sign is read, and for radio groups not even that.
  // The rows must therefore stay listed in tab order, as renumbering the field alone changes
  // nothing.
  std::vector<QWidget*> tabChain;  // the focus widgets in the expected tab order
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    TControl* control = form->FindComponent(row.name);
    // Stops the test here, since the lines below dereference the control.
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
      // Checks that a handler is attached, without calling it.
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
      // A group contributes its item buttons, not itself, so the chain has 3 + 2 radio buttons, 4
      // fields and 3 push buttons, 12 entries in total.
      for (int i = 0; i < static_cast<int>(row.items.size()); ++i)
        tabChain.push_back(QtItemButton(*group, i));
    } else if (row.tabOrder >= 0) {
      tabChain.push_back(QtWidget(*control));
    }
  }
  // Compares neighbours: 12 entries give 11 pairs, and the wrap from the last back to the first is
  // not checked. Qt's focus chain also holds widgets that take no focus, such as labels, so those
  // are skipped. The chain is a ring containing focusable widgets, so the skipping ends.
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
  // The variable holds "left,top", so "0,40" means the point (0, 40). Both numbers must parse, or
  // the test stops instead of comparing against a half-read place.
  if (const char* expected = std::getenv("EXPECTED_WINDOW_PLACE")) {
    int left = 0, top = 0;
    ASSERT_EQ(std::sscanf(expected, "%d,%d", &left, &top), 2) << expected;
    place = QPoint(left, top);
  }
  // The place is compared as it stands while the size is scaled: at 120 dpi the outer size must be
  // 870 by 600.
  EXPECT_EQ(QtWidget(*form)->frameGeometry(), QRect(place, QSize(Scaled(696), Scaled(480))));
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Resolution and pixel ratio go into the name, as in window-96dpi-x1, so runs under different
  // screen settings do not share a file name.
  SaveScreenshot(QtWidget(*form), QString("window-%1dpi-x%2")
                                      .arg(screen->logicalDotsPerInch())
                                      .arg(screen->devicePixelRatio()));
}

TEST_F(MainWindow, ScreenReadersHearTheVisibleTexts) {
  // The edit fields are empty at this point, so their names have to come from the labels beside
  // them; groups and buttons are named by their own captions.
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

TEST_F(MainWindow, StartsEmptyWithNothingChosen) {
  ExpectInitialState();
  EXPECT_TRUE(log.dialogs.empty());
}

TEST_F(MainWindow, ClearEmptiesAFilledInWindowAndLeavesAnEmptyOneAsItIs) {
  // The order matters: the first round fills and clears, and the second presses the button again
  // on the window the first one left empty.
  for (const bool filled : {true, false}) {
    SCOPED_TRACE(filled ? "filled in" : "empty");
    if (filled) Fill();
    QTest::mouseClick(QtWidget(*form->Button2), Qt::LeftButton);
    ExpectInitialState();
  }
  EXPECT_TRUE(log.dialogs.empty());
  EXPECT_TRUE(QtWidget(*form)->isVisible());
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
  // The form passed out by CreateForm must also be the application's main form. An ASSERT leaves
  // only this helper, so the calling test goes on to its own checks.
  ASSERT_EQ(application.MainForm(), form);
  bool stuck = false;
  // Queued before Run, so it fires once the loop is turning; the click or close then has a live
  // loop to end.
  QTimer::singleShot(0, [&] { end(*form); });
  QTimer guard;
  // quit() ends the loop with code 0 as well, so the exit code cannot tell a timeout from a proper
  // end. The flag can.
  QObject::connect(&guard, &QTimer::timeout, [&] {
    stuck = true;
    QApplication::quit();
  });
  guard.start(10000);
  EXPECT_EQ(application.Run(), 0);
  EXPECT_FALSE(stuck) << "the message loop kept running";
  // The form is still alive after Run returns and has merely been hidden; it may be used until the
  // application goes out of scope.
  EXPECT_FALSE(QtWidget(*form)->isVisible());
}

}  // namespace

TEST(MainWindowLoop, ExitEndsTheProgram) {
  DialogLog log;
  ExpectRunEndsWhen(
      [](TForm1& form) { QTest::mouseClick(QtWidget(*form.Button3), Qt::LeftButton); });
  EXPECT_TRUE(log.dialogs.empty());
}

TEST(MainWindowLoop, ClosingTheWindowEndsTheProgram) {
  DialogLog log;
  ExpectRunEndsWhen([](TForm1& form) { QtWidget(form)->close(); });
  EXPECT_TRUE(log.dialogs.empty());
}

namespace {

// What a person types and chooses before pressing "Вычислить"; -1 chooses nothing.
struct Input {
  const char* lower;
  const char* upper;
  const char* accuracy;
  // Both are item indexes into the radio groups: integrand 0 is x, 1 is cos(x), 2 is sin(x);
  // method 0 is the first item of RadioGroup2 and 1 the second. The numbers above are kept as text
  // so that malformed input can be typed as well.
  int integrand;
  int method;
};

class Compute : public MainWindow {
 protected:
  // Tests here change the process-wide decimal separator; reading the system settings again keeps
  // that from leaking into the tests that follow.
  ~Compute() override { ReadFormatSettings(); }

  // Types into the fields, chooses the items and presses the button as a person would.
  std::string Run(const Input& in) {
    // Clearing first gives the key clicks empty fields to type into, and makes -1 really mean that
    // nothing is chosen, even after an earlier Run in the same test.
    QTest::mouseClick(QtWidget(*form->Button2), Qt::LeftButton);
    // A marker that no computation produces: if Run returns "kept", the command did not write a
    // result.
    form->Edit4->SetText("kept");
    QTest::keyClicks(QtWidget(*form->Edit1), QString::fromUtf8(in.lower));
    QTest::keyClicks(QtWidget(*form->Edit2), QString::fromUtf8(in.upper));
    QTest::keyClicks(QtWidget(*form->Edit3), QString::fromUtf8(in.accuracy));
    if (in.integrand >= 0)
      QTest::mouseClick(QtItemButton(*form->RadioGroup1, in.integrand), Qt::LeftButton);
    if (in.method >= 0)
      QTest::mouseClick(QtItemButton(*form->RadioGroup2, in.method), Qt::LeftButton);
    // Emptied just before the press, so the log afterwards holds the dialogs of this one command.
    log.dialogs.clear();
    QTest::mouseClick(QtWidget(*form->Button1), Qt::LeftButton);
    return form->Edit4->Text();
  }
};

struct ResultRow {
  const char* separator;
  Input in;
  const char* shown;
};

}  // namespace

TEST_F(Compute, ShowsTheIntegralWithSixDecimals) {
  // These rows pin the integrator's own output, not the exact integral: x over [1, 2] with
  // accuracy 0.01 shows 1.490250, where the exact value is 1.5. The last row also covers
  // surrounding spaces, a plus sign and a capital exponent.
  const ResultRow rows[] = {
      {".", {"1", "2", "0.01", 0, 0}, "1.490250"},     {".", {"1", "2", "0.01", 0, 1}, "1.490250"},
      {",", {"1", "2", "0,01", 0, 0}, "1,490250"},     {",", {"1", "2", "0,01", 0, 1}, "1,490250"},
      {".", {"0", "1", "0.001", 1, 0}, "0.840861"},    {".", {"0", "1", "0.001", 1, 1}, "0.840861"},
      {".", {"1", "2", "0.01", 2, 0}, "0.949050"},     {".", {"1", "2", "0.01", 2, 1}, "0.949050"},
      {".", {"0", "5", "1e-9", 0, 1}, "0.000000"},      // the first pass sums only f(0)
      {".", {" 2 ", "+1", "1E-2", 0, 0}, "-1.490250"},  // limits swapped: minus the integral
  };
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(std::string(row.in.lower) + " " + row.in.upper + " " + row.in.accuracy);
    // The separator governs both directions, reading "0,01" and showing "1,490250", so it has to
    // be set before Run types anything.
    SetDecimalSeparator(row.separator);
    EXPECT_EQ(Run(row.in), row.shown);
    EXPECT_TRUE(log.dialogs.empty());
  }
}

// The separator typed and shown is the one the system's locale gives (a comma under
// ru_RU, where this test runs a second time).
TEST_F(Compute, FollowsTheSystemLocale) {
  // Reads the settings afresh, so the test does not depend on a separator set earlier.
  ReadFormatSettings();
  const std::string separator = DecimalSeparatorOf(QLocale::system());
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(separator, expected);
  }
  // Kept in a named variable because Input stores a bare pointer into it, which must stay valid
  // throughout Run. With a comma the text is "0,01" and the expected result "1,490250".
  const std::string accuracy = "0" + separator + "01";
  EXPECT_EQ(Run({"1", "2", accuracy.c_str(), 0, 0}), "1" + separator + "490250");
  EXPECT_TRUE(log.dialogs.empty());
}

namespace {

struct Shown {
  TDialogIcon icon;
  const char* text;
};

struct FailureRow {
  const char* what;
  const char* separator;
  Input in;
  // Expected dialogs in the order they appear; they are compared by index.
  std::vector<Shown> dialogs;
};

}  // namespace

// Every failure leaves the result field as it was and the window usable.
TEST_F(Compute, ReportsBadInputAndMissingChoices) {
  constexpr auto kError = TDialogIcon::Error;
  constexpr auto kMessage = TDialogIcon::None;
  // The rows also fix the order of checks. Fields are read from first to last and the first bad
  // one ends the command, so "1", "abc", "x" reports only 'abc'. Missing choices are reported
  // after the fields have been read, the integrand before the method, and both messages appear
  // when both are missing.
  const FailureRow rows[] = {
      {"empty fields",
       ".",
       {"", "", "", 0, 0},
       {{kError, "'' is not a valid floating point value."}}},
      {"empty fields, nothing chosen",
       ".",
       {"", "", "", -1, -1},
       {{kError, "'' is not a valid floating point value."}}},
      {"second field first to fail",
       ".",
       {"1", "abc", "x", 0, 0},
       {{kError, "'abc' is not a valid floating point value."}}},
      {"full stop under a comma locale",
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
    // Must stop on a mismatch, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(log.dialogs.size(), row.dialogs.size());
    for (std::size_t i = 0; i < row.dialogs.size(); ++i) {
      EXPECT_EQ(log.dialogs[i].caption, TApplication::Title());
      EXPECT_EQ(log.dialogs[i].icon, row.dialogs[i].icon);
      EXPECT_EQ(log.dialogs[i].text, row.dialogs[i].text);
    }
  }
  // The last failure row must leave a window that still computes, so a good input follows on the
  // same form.
  SetDecimalSeparator(".");
  EXPECT_EQ(Run({"1", "2", "0.01", 2, 1}), "0.949050");
  EXPECT_TRUE(QtWidget(*form)->isVisible());
  SaveScreenshot(QtWidget(*form), "window-result");
}

// A field holds a pasted text of any length, and the command reads all of it.
TEST_F(Compute, ReadsALongPastedTextWhole) {
  SetDecimalSeparator(".");
  const QString zeros(40000, '0');
  struct Row {
    QString pasted;
    std::string shown;
    std::string error;
  };
  const Row rows[] = {
      {zeros + "1", "0.074758", ""},  // the number 1, not the 0 of its first 32,767 digits
      {zeros + "x", "kept", "'" + zeros.toStdString() + "x' is not a valid floating point value."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    // Repeats the steps of Run by hand, since Run types its input and this test has to paste it.
    QTest::mouseClick(QtWidget(*form->Button2), Qt::LeftButton);
    form->Edit4->SetText("kept");
    // Going through the clipboard and Ctrl+V exercises the field's own input path, including any
    // length limit, which setting the text from code could bypass.
    QApplication::clipboard()->setText(row.pasted);
    QtWidget(*form->Edit1)->setFocus();
    QTest::keyClick(QtWidget(*form->Edit1), Qt::Key_V, Qt::ControlModifier);
    // One side counts bytes and the other QString characters; they agree because the text is plain
    // ASCII, 40,001 on both sides.
    EXPECT_EQ(form->Edit1->Text().size(), static_cast<std::size_t>(row.pasted.size()));
    QTest::keyClicks(QtWidget(*form->Edit2), "2");
    QTest::keyClicks(QtWidget(*form->Edit3), "0.01");
    QTest::mouseClick(QtItemButton(*form->RadioGroup1, 1), Qt::LeftButton);
    QTest::mouseClick(QtItemButton(*form->RadioGroup2, 0), Qt::LeftButton);
    log.dialogs.clear();
    QTest::mouseClick(QtWidget(*form->Button1), Qt::LeftButton);
    EXPECT_EQ(form->Edit4->Text(), row.shown);
    if (row.error.empty()) {
      EXPECT_TRUE(log.dialogs.empty());
    } else {
      ASSERT_EQ(log.dialogs.size(), 1u);
      // Compared inside EXPECT_TRUE so that a failure prints the length and not two texts of
      // 40,000 characters.
      EXPECT_TRUE(log.dialogs[0].text == row.error) << "a text of " << log.dialogs[0].text.size();
    }
  }
}

namespace {

// Counts the events of one type that reach one object.
class EventCounter : public QObject {
 public:
  EventCounter(QObject* target, QEvent::Type type) : type_(type) {
    target->installEventFilter(this);
  }
  // Public so that a test can set it back to zero and count from a chosen moment.
  int count = 0;

 protected:
  bool eventFilter(QObject* /*target*/, QEvent* event) override {
    if (event->type() == type_) ++count;
    // Returning false passes the event on, so counting does not change how the target behaves.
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
    // Polling by timer is needed because the test itself is stuck inside the button press while
    // the sums run. Ticks before the dialog appears do nothing, and without a true from the
    // callback the polling goes on until this object is destroyed.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QProgressDialog* progress = VisibleProgress();
      if (progress != nullptr && onDialog_(*progress)) timer_.stop();
    });
    timer_.start(20);
  }

 private:
  std::function<bool(QProgressDialog&)> onDialog_;
  // Declared last, so it is destroyed first and cannot fire into a callback that is already gone.
  QTimer timer_;
};

// "Вычисление: проход 24, вычислено 16 777 215 слагаемых" (no-break spaces between groups),
// and a second line once the accuracy looks out of reach.
const QRegularExpression kProgressText(
    QString::fromUtf8("^Вычисление: проход (\\d+), вычислено (\\d{1,3}(?:\u00A0\\d{3})*) "
                      "(слагаемое|слагаемых)(\n(.*))?$"));
constexpr const char* kUnreachable = "Заданная точность, по-видимому, недостижима";

struct CancelRow {
  const char* how;
  const char* accuracy;  // cos on [0, 1]
  bool unreachable;      // needs pass 31 or later
  std::function<void(QProgressDialog&)> cancel;
};

}  // namespace

// A computation that would take minutes keeps the window painted but deaf to input, shows its
// progress after a moment, and stops at once when cancelled, leaving the window as it was.
TEST_F(Compute, ALongComputationShowsProgressAndCanBeCancelled) {
  SetDecimalSeparator(".");
  // Three ways to cancel, with accuracies picked for both label forms: 5e-10 must show no second
  // line, while 1e-12 and 1e-10 must show the warning.
  const CancelRow rows[] = {
      {"button", "1e-12", true,
       [](QProgressDialog& progress) {
         auto* cancel = progress.findChild<QPushButton*>();
         ASSERT_NE(cancel, nullptr);
         EXPECT_EQ(cancel->text().toStdString(), "Отмена");
         QTest::mouseClick(cancel, Qt::LeftButton);
       }},
      {"Esc", "5e-10", false,
       [](QProgressDialog& progress) { QTest::keyClick(&progress, Qt::Key_Escape); }},
      {"closing the dialog", "1e-10", true, [](QProgressDialog& progress) { progress.close(); }},
  };
  for (const CancelRow& row : rows) {
    SCOPED_TRACE(row.how);
    EventCounter paints(QtWidget(*form), QEvent::Paint);
    int polls = 0;
    // Starts below zero so that a bar still standing at 0 passes the first comparison.
    int lastValue = -1;
    int lastPass = 0;
    // Not valid until started, which later tells whether the cancel step was ever reached.
    QElapsedTimer sinceCancel;
    ProgressWatch watch([&](QProgressDialog& progress) {
      ++polls;
      EXPECT_EQ(progress.windowTitle().toStdString(), TApplication::Title());
      // Group 1 is the pass number, 2 the count of terms, 3 the noun and 5 the second line without
      // its line break. Group 5 is empty when there is no second line.
      const QRegularExpressionMatch text = kProgressText.match(progress.labelText());
      EXPECT_TRUE(text.hasMatch()) << progress.labelText().toStdString();
      // Said from the third pass on, within the first moments; the run still goes on.
      EXPECT_EQ(text.captured(5).toStdString(), row.unreachable ? kUnreachable : "");
      EXPECT_GE(text.captured(1).toInt(), lastPass);
      lastPass = text.captured(1).toInt();
      EXPECT_GE(progress.value(), lastValue) << "the bar ran backward";
      // The bar may not reach its maximum during the run: by default QProgressDialog resets and
      // hides itself there.
      EXPECT_LT(progress.value(), progress.maximum());
      lastValue = progress.value();
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      if (polls == 1) {
        SaveScreenshot(&progress, "progress");
        // Input to the window is dropped while the sums run: no typing, no second command.
        QTest::keyClicks(QtWidget(*form->Edit1), "9");
        QTest::mouseClick(QtWidget(*form->Button2), Qt::LeftButton);
        QTest::mouseClick(QtWidget(*form->Button1), Qt::LeftButton);
        // Had input come through, the field would hold the extra 9 or have been emptied by the
        // clear button, and the choice would be gone.
        EXPECT_EQ(form->Edit1->Text(), "0");
        EXPECT_EQ(form->RadioGroup1->ItemIndex(), 1);
        // Paints so far are forgotten and a new one is requested. update() merely schedules it, so
        // it is looked for at the eighth poll, about 140 ms later at the earliest.
        paints.count = 0;
        QtWidget(*form)->update();
        return false;
      }
      if (polls < 8) return false;  // a few updates, to see the bar move forward only
      EXPECT_GT(paints.count, 0) << "the window stopped repainting";
      // Started before cancelling, so the time measured after Run covers the cancel itself and the
      // unwinding of the command.
      sinceCancel.start();
      row.cancel(progress);
      return true;
    });
    EXPECT_EQ(Run({"0", "1", row.accuracy, 1, 0}), "kept");
    ASSERT_TRUE(sinceCancel.isValid()) << "no progress dialog";
    EXPECT_LT(sinceCancel.elapsed(), 2000) << "cancelling took too long";
    EXPECT_GT(lastValue, 0);
    EXPECT_TRUE(log.dialogs.empty());
    EXPECT_EQ(VisibleProgress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(BackgroundWorkRunning());
  }
  // After three cancelled runs the same form must give the usual results, so nothing of the old
  // work may linger.
  EXPECT_EQ(Run({"1", "2", "0.01", 0, 0}), "1.490250");
  EXPECT_EQ(Run({"0", "1", "0.001", 1, 1}), "0.840861");
  EXPECT_TRUE(log.dialogs.empty());
}

// Short computations look as they always did: no dialog, not even for a moment.
TEST_F(Compute, AShortComputationShowsNoProgress) {
  SetDecimalSeparator(".");
  const Input rows[] = {{"1", "2", "0.01", 0, 0}, {"0", "1", "1e-6", 1, 0}, {"1", "1", "1", 2, 0}};
  EventCounter shows(qApp, QEvent::Show);
  for (const Input& in : rows) {
    SCOPED_TRACE(in.accuracy);
    Run(in);
    // The list of top-level widgets includes hidden ones, so a dialog that was created but not
    // shown is found too.
    for (QWidget* widget : QApplication::topLevelWidgets())
      EXPECT_EQ(qobject_cast<QProgressDialog*>(widget), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  // The very number the integrator returns when called in place.
  EXPECT_EQ(Run({"0", "1", "1e-6", 1, 0}),
            FormatFixed(RectangleIntegral(IntegrandCos, 0.0, 1.0, 1e-6), 10, 6, "."));
}

// An error raised in the worker reaches the error box as if computed in place, with no
// progress dialog left in front of it.
TEST_F(Compute, ErrorsOfTheWorkerReachTheErrorBox) {
  SetDecimalSeparator(".");
  struct Row {
    Input in;
    const char* text;
  };
  // In the first row half the square of 2.5e154 is about 3.1e308, past the largest double of about
  // 1.8e308. In the third, 4.9e-324 is the smallest positive double and half of it rounds to 0. In
  // the last the exact integral is about 1.7977e308, right at the top of the range, so the limit
  // is met only when the sum is nearly complete.
  const Row rows[] = {
      {{"1e150", "2.5e154", "1e-9", 0, 0}, "Floating point overflow."},
      {{"1", "1", "0.1", 1, 0}, "Invalid floating point operation."},
      {{"0", "4.9e-324", "1e-9", 1, 0}, "Floating point division by zero."},
      // The sum passes the double range only at pass 27, after a second here.
      {{"1", "1.8961504240040985e154", "1e-9", 0, 0}, "Floating point overflow."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    bool progressInFront = false;
    std::vector<std::string> texts;
    // Takes the place of the fixture's log for this run, because the question is whether progress
    // is visible at the very moment the error box would open. The previous hook is put back after
    // Run.
    const TDialogHook outer = SetDialogHook([&](const TDialog& dialog) {
      texts.push_back(dialog.text);
      progressInFront = progressInFront || VisibleProgress() != nullptr;
    });
    EXPECT_EQ(Run(row.in), "kept");
    SetDialogHook(outer);
    EXPECT_EQ(texts, std::vector<std::string>{row.text});
    EXPECT_FALSE(progressInFront);
  }
}

namespace {

struct CloseRow {
  const char* when;
  int afterMs;
};

}  // namespace

// Closing the window mid-computation stops the sums and ends the program at once.
TEST(MainWindowLoop, ClosingTheWindowDuringAComputationEndsTheProgram) {
  // The waits lie well on either side of the dialog's appearance; the check against 500 below
  // expects no dialog at 150 ms and a visible one at 900 ms.
  const CloseRow rows[] = {{"before the progress shows", 150}, {"with the progress shown", 900}};
  for (const CloseRow& row : rows) {
    SCOPED_TRACE(row.when);
    DialogLog log;
    QElapsedTimer sinceClose;
    bool progressShown = false;
    ExpectRunEndsWhen([&](TForm1& form) {
      QTest::keyClicks(QtWidget(*form.Edit1), "0");
      QTest::keyClicks(QtWidget(*form.Edit2), "1");
      QTest::keyClicks(QtWidget(*form.Edit3), "1e-12");
      form.RadioGroup1->SetItemIndex(1);
      form.RadioGroup2->SetItemIndex(0);
      // Must be scheduled before the press, which does not return until the computation is over.
      // For the same reason the captured locals are still alive when it fires.
      QTimer::singleShot(row.afterMs, [&] {
        progressShown = VisibleProgress() != nullptr;
        sinceClose.start();
        QtWidget(form)->close();
      });
      QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton);
      // The field was empty at the start and an interrupted command writes nothing into it.
      EXPECT_EQ(form.Edit4->Text(), "");
    });
    ASSERT_TRUE(sinceClose.isValid());
    EXPECT_LT(sinceClose.elapsed(), 2000) << "the program took too long to end";
    EXPECT_EQ(progressShown, row.afterMs > 500);
    EXPECT_EQ(VisibleProgress(), nullptr);
    EXPECT_FALSE(BackgroundWorkRunning());
    EXPECT_TRUE(log.dialogs.empty());
  }
}

// Not a test: measures the time from "Отмена" to the end of the command in the middle of
// pass 28, of 2^28 terms. Run it with --gtest_also_run_disabled_tests.
TEST_F(Compute, DISABLED_MeasureCancelLatency) {
  SetDecimalSeparator(".");
  QElapsedTimer sinceCancel;
  QElapsedTimer inPass;
  ProgressWatch watch([&](QProgressDialog& progress) {
    const QRegularExpressionMatch text = kProgressText.match(progress.labelText());
    // A label that does not match gives 0 here, so polling simply continues until pass 28 is
    // shown.
    if (text.captured(1).toInt() < 28) return false;
    // Started at the first poll that sees pass 28, so the 300 ms count from there and not from the
    // start of the run.
    if (!inPass.isValid()) inPass.start();
    if (inPass.elapsed() < 300) return false;  // well inside the pass
    sinceCancel.start();
    QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(Run({"0", "1", "1e-10", 1, 0}), "kept");
  ASSERT_TRUE(sinceCancel.isValid());
  // Read after Run has returned, so the figure includes closing the dialog and finishing the
  // command.
  std::printf("cancel latency: %lld ms\n", static_cast<long long>(sinceCancel.elapsed()));
}
