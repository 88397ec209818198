/*
 * Checks the widget layer on Qt, from pure functions for titles, message texts and window places
 * up to real forms and message boxes driven with simulated mouse and keys. Most of the form tests
 * build TTestForm from a JSON layout, whole or with one mistake put in, and look at the Qt widgets
 * behind it through QtWidget and QtItemButton. Dialogs are met in two ways: a DialogLog records
 * what would be shown, or a zero timer queued beforehand examines the real box while the call that
 * raised it is still waiting. Two environment variables let the same tests expect another locale.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "runtime/Exceptions.h"
#include "support/GuiTest.h"
#include "widgets/Anchors.h"
#include "widgets/FormatSettings.h"
#include "widgets/Placement.h"
#include "widgets/TApplication.h"
#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TRadioGroup.h"
#include "widgets/qt/QtFormatSettings.h"
#include "widgets/qt/QtHandles.h"

namespace {

// A form of three controls whose button runs whatever the test puts into `action`.
class TTestForm : public TForm {
 public:
  // The fields and the handler are registered before the layout is applied, because the layout
  // names them and a name it cannot match is an error. The second argument is the name that error
  // messages carry, as in "layout test layout: ...".
  explicit TTestForm(const QByteArray& layout) {
    RegisterField("Edit1", Edit1);
    RegisterField("Group1", Group1);
    RegisterField("Button1", Button1);
    RegisterHandler("Button1Click", &TTestForm::Button1Click);
    ApplyLayout(layout.toStdString(), "test layout");
  }
  TTestForm() : TTestForm(kGoodLayout) {}

  void Button1Click(TObject*) {
    // Counted before the action runs, so a click whose action throws still counts. Without the
    // check, calling an empty std::function would throw std::bad_function_call.
    ++clicks;
    if (action) action();
  }

  static constexpr const char* kGoodLayout = R"({
    "Caption": "Test", "Left": 10, "Top": 20, "Width": 300, "Height": 200, "PixelsPerInch": 96,
    "Font": {"Name": "MS Sans Serif", "Height": -11},
    "Controls": [
      {"Name": "Edit1", "Class": "TEdit", "Left": 8, "Top": 8, "Width": 65, "Height": 21,
       "Text": "", "TabOrder": 0},
      {"Name": "Group1", "Class": "TRadioGroup", "Left": 8, "Top": 40, "Width": 120,
       "Height": 100, "Caption": "Group1", "Items": ["a", "b", "c"], "TabOrder": 1},
      {"Name": "Button1", "Class": "TButton", "Left": 150, "Top": 8, "Width": 75,
       "Height": 25, "Caption": "Go", "TabOrder": 2, "OnClick": "Button1Click"}
    ]})";

  // Null until the layout is applied; the constructor throws if a field is left without its
  // control, so a form that was built has all three.
  TEdit* Edit1 = nullptr;
  TRadioGroup* Group1 = nullptr;
  TButton* Button1 = nullptr;
  std::function<void()> action;
  int clicks = 0;
};

// QByteArray replaces every match, so a pattern must be long enough to hit one control: `"Top": 8`
// alone stands in both Edit1 and Button1. A pattern that matches nothing leaves the good layout as
// it is.
QByteArray Replaced(const char* from, const char* to) {
  return QByteArray(TTestForm::kGoodLayout).replace(from, to);
}

}  // namespace

// The rows fix the rule: the folders go, the file name is cut at its first dot, the first letter
// keeps its case and the rest become small, Cyrillic too. So "/a.b/Integral.v2.exe" gives
// "Integral": the dot in the folder does not count, and both endings go.
TEST(ApplicationTitle, FromProgramPath) {
  const std::pair<const char*, const char*> rows[] = {
      {"/work/build/window/integral", "integral"}, {"integral", "integral"},
      {"/opt/Calc/INTEGRAL.BIN", "Integral"},      {"/a.b/Integral.v2.exe", "Integral"},
      {"/usr/bin/ИнтеГРАЛ", "Интеграл"},
  };
  for (const auto& [path, title] : rows) EXPECT_EQ(TitleFromProgramPath(path), title) << path;
}

// The full stop has code 46. The digit 7 (55) and letters sort after it and get a stop; a comma
// (44), a closing bracket (41) and the stop itself do not. The Cyrillic row ends in a UTF-8 byte
// above 127, which compared as a signed char would be negative and lose its stop. An empty message
// stays empty.
TEST(ErrorBox, FullStopAddedOnlyAfterCharactersThatSortAfterIt) {
  const std::pair<const char*, const char*> rows[] = {
      {"Invalid floating point operation", "Invalid floating point operation."},
      {"Ends in 7", "Ends in 7."},
      {"Already ends.", "Already ends."},
      {"In brackets (x)", "In brackets (x)"},
      {"Точность должна быть больше нуля", "Точность должна быть больше нуля."},
      {"'' is not a valid floating point value", "'' is not a valid floating point value."},
      {"Ends in a comma,", "Ends in a comma,"},
      {"", ""},
  };
  for (const auto& [message, shown] : rows) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

// Rectangles are left, top, width, height. A window past the right or bottom edge moves back by
// the excess: 700 + 696 passes 1280, so left becomes 1280 - 696 = 584. One larger than the area
// keeps its size and starts at the area's left or top edge, letting the far side hang over. Each
// axis is settled by itself: at double scale left becomes 0 and top 1024 - 960 = 64.
TEST(Placement, AWindowThatDoesNotFitMovesJustEnough) {
  const TRect screen{0, 0, 1280, 1024};
  const TRect belowPanel{0, 30, 1280, 994};  // a panel along the top edge
  const struct {
    const char* what;
    TRect window, area, placed;
  } rows[] = {
      {"fits: exactly the designed place", {177, 261, 696, 480}, screen, {177, 261, 696, 480}},
      {"touches the far corner", {584, 544, 696, 480}, screen, {584, 544, 696, 480}},
      {"past the right edge", {700, 261, 696, 480}, screen, {584, 261, 696, 480}},
      {"past the bottom edge", {177, 600, 696, 480}, screen, {177, 544, 696, 480}},
      {"wider and taller than the screen", {177, 261, 1392, 1100}, screen, {0, 0, 1392, 1100}},
      {"double scale", {177, 261, 1392, 960}, screen, {0, 64, 1392, 960}},
      {"left of and above the area", {-50, 10, 696, 480}, belowPanel, {0, 30, 696, 480}},
      {"taller than the area below a panel",
       {177, 261, 696, 1000},
       belowPanel,
       {177, 30, 696, 1000}},
      {"on a second screen", {1500, 900, 696, 480}, {1280, 0, 1920, 1080}, {1500, 600, 696, 480}},
  };
  for (const auto& row : rows) {
    const TRect placed = FitOnto(row.window, row.area);
    EXPECT_EQ(placed, row.placed) << row.what << ": " << placed.left << ", " << placed.top;
  }
}

TEST(RadioGroup, ItemIndexFollowsTheCheckedItemAndMinusOneUnchecksAll) {
  TTestForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(form)));
  TRadioGroup& group = *form.Group1;
  EXPECT_EQ(group.Items(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(2);
  EXPECT_EQ(group.ItemIndex(), 2);
  // A click by the user must move the index just as SetItemIndex does, and must uncheck the item
  // that was set from code.
  QTest::mouseClick(QtItemButton(group, 0), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_FALSE(QtItemButton(group, 2)->isChecked());
  // Qt does not let the checked button of an exclusive group simply be unchecked, so clearing
  // needs special handling. The click further down, from item 1 to item 2, would show exclusivity
  // left switched off.
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(QtItemButton(group, i)->isChecked()) << i;
  // Still exclusive afterwards.
  group.SetItemIndex(1);
  QTest::mouseClick(QtItemButton(group, 2), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_FALSE(QtItemButton(group, 1)->isChecked());
  // With three items the valid range is -1 to 2. A refused index throws and leaves the earlier
  // choice in place.
  EXPECT_THROW(group.SetItemIndex(3), std::out_of_range);
  EXPECT_THROW(group.SetItemIndex(-2), std::out_of_range);
  EXPECT_EQ(group.ItemIndex(), 2);
}

TEST(Layout, MistakesStopTheFormWithAClearMessage) {
  struct Row {
    const char* what;
    QByteArray layout;
    const char* message;
  };
  // Each row spoils one thing in the good layout. Messages are matched as parts of the whole, so
  // some rows leave out the "layout test layout: " in front.
  const Row rows[] = {
      {"unknown class", Replaced(R"("Class": "TEdit")", R"("Class": "TMemo")"),
       "layout test layout: control 'Edit1': unknown class 'TMemo'"},
      {"unknown control", Replaced(R"("Name": "Edit1")", R"("Name": "Edit9")"),
       "layout test layout: control 'Edit9': unknown control"},
      {"unknown handler", Replaced(R"("OnClick": "Button1Click")", R"("OnClick": "Button9Click")"),
       "layout test layout: control 'Button1': unknown handler 'Button9Click' for OnClick"},
      {"class of another field", Replaced(R"("Class": "TButton")", R"("Class": "TEdit")"),
       "control 'Button1': is a TEdit in the layout but a TButton in the form"},
      {"property the class lacks", Replaced(R"("Caption": "Go")", R"("Text": "Go")"),
       "control 'Button1': unknown property 'Text'"},
      {"misspelt property", Replaced(R"("Top": 8, "Width": 65)", R"("Top": 8, "Widht": 65)"),
       "control 'Edit1': unknown property 'Widht'"},
      {"shared tab order", Replaced(R"("TabOrder": 1)", R"("TabOrder": 0)"),
       "control 'Group1': tab order 0 is negative or taken"},
      {"not JSON", "{", "layout test layout: not JSON"},
      {"unknown anchor", Replaced(R"("TabOrder": 2,)", R"("TabOrder": 2, "Anchors": ["akUp"],)"),
       "control 'Button1': unknown anchor 'akUp'"},
  };
  for (const Row& row : rows) {
    try {
      TTestForm form(row.layout);
      // Reached only when the constructor accepted the layout, which also happens if the row's
      // pattern matched nothing. An exception of another type is not caught here and fails the
      // test by itself.
      ADD_FAILURE() << row.what << ": accepted";
    } catch (const ELayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos)
          << row.what << ": " << e.what();
    }
  }
}

// A window beside another: on its right where the screen has room, else on its left, never off
// the screen's edges.
TEST(Placement, BesideAnotherWindow) {
  // The gap between the windows is 8: an owner at 100, 700 wide, puts the new window at 808. On
  // the left it is 1000 - 8 - 900 = 92. With room on neither side, left is held at 0. A window
  // that would end at 700 + 600 = 1300, below 1040, is raised to 440.
  const TBounds area{0, 0, 1920, 1040};
  const struct {
    const char* what;
    TBounds owner;
    int width, height;
    TBounds placed;
  } rows[] = {
      {"room on the right", {100, 200, 700, 480}, 1000, 600, {808, 200, 1000, 600}},
      {"room on the left only", {1000, 200, 700, 480}, 900, 600, {92, 200, 900, 600}},
      {"room on neither side", {500, 200, 700, 480}, 1000, 600, {0, 200, 1000, 600}},
      {"too low: raised", {100, 700, 700, 480}, 1000, 600, {808, 440, 1000, 600}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(PlaceBeside(row.owner, row.width, row.height, area), row.placed) << row.what;
}

TEST(Layout, EveryFieldNeedsItsControl) {
  QByteArray layout(TTestForm::kGoodLayout);
  const qsizetype edit = layout.indexOf(R"({"Name": "Edit1")");
  // Cuts up to the opening brace of Group1, so the comma after Edit1 goes too and the rest is
  // still valid JSON. Otherwise the error would be about the JSON and not the missing control.
  layout.remove(edit, layout.indexOf(R"({"Name": "Group1")") - edit);
  EXPECT_THROW(
      {
        try {
          TTestForm form(layout);
        } catch (const ELayoutError& e) {
          // EXPECT_THROW looks only at the type, so the text is compared here and the exception
          // thrown on for the outer check.
          EXPECT_STREQ(e.what(), "layout test layout: the form's field 'Edit1' has no control");
          throw;
        }
      },
      ELayoutError);
}

namespace {

// CreateForm is given nothing but a pointer to fill, so the spoilt layout has to come from a
// default constructor.
class TBadForm : public TTestForm {
 public:
  TBadForm() : TTestForm(Replaced(R"("Class": "TEdit")", R"("Class": "TMemo")")) {}
};

// Runs in the death test's child process, with an application object of its own and an argument
// list ending in null, as main would get it.
void StartWithBadForm() {
  int argc = 1;
  char name[] = "integral";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  TBadForm* form = nullptr;
  application.CreateForm(form);
}

}  // namespace

TEST(LayoutDeathTest, BadLayoutStopsStartUpWithTheReason) {
  // The "threadsafe" style starts the test program afresh for the child instead of going on from a
  // plain fork, which would carry over a copy of the GUI's state without its other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      StartWithBadForm(),
      "cannot create the window: layout test layout: control 'Edit1': unknown class 'TMemo'");
}

// What escapes a handler reaches the error box with the application title; the form stays.
TEST(ErrorBox, ShowsWhatEscapesAHandler) {
  struct Row {
    const char* what;
    std::function<void()> raise;
    const char* text;  // nullptr: no box at all
  };
  const Row rows[] = {
      {"letter", [] { throw EInvalidOp(); }, "Invalid floating point operation."},
      {"digit", [] { throw Exception("Pass 31"); }, "Pass 31."},
      {"full stop", [] { throw Exception("Done."); }, "Done."},
      {"bracket", [] { throw Exception("Bad value (x)"); }, "Bad value (x)"},
      {"Cyrillic", [] { throw Exception("Заданная точность недостижима"); },
       "Заданная точность недостижима."},
      {"standard exception", [] { throw std::runtime_error("disk full"); }, "disk full."},
      {"anything else", [] { throw 42; }, "Unknown error."},
      {"abort", [] { throw EAbort(); }, nullptr},
  };
  // One form serves all the rows, so each exception must leave it fit for the next click, and
  // clicks add up over the rows.
  TTestForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(form)));
  for (const Row& row : rows) {
    // A new log for each row, so that its count holds this row's dialogs only.
    DialogLog log;
    form.action = row.raise;
    const int clicks = form.clicks;
    QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton);
    EXPECT_EQ(form.clicks, clicks + 1) << row.what;
    if (row.text == nullptr) {
      EXPECT_TRUE(log.dialogs.empty()) << row.what;
      continue;
    }
    // An ASSERT, because dialogs[0] below must not be read from an empty list.
    ASSERT_EQ(log.dialogs.size(), 1u) << row.what;
    EXPECT_EQ(log.dialogs[0].caption, TApplication::Title()) << row.what;
    EXPECT_EQ(log.dialogs[0].text, row.text) << row.what;
    EXPECT_EQ(log.dialogs[0].icon, TDialogIcon::Error) << row.what;
  }
  // Usable afterwards: typing and pressing still work.
  DialogLog log;
  form.action = nullptr;
  QTest::keyClicks(QtWidget(*form.Edit1), "12");
  EXPECT_EQ(form.Edit1->Text(), "12");
  QtWidget(*form.Button1)->setFocus();
  QTest::keyClick(QtWidget(*form.Button1), Qt::Key_Return);
  QTest::keyClick(QtWidget(*form.Button1), Qt::Key_Space);
  // One click for each of the eight rows, the silent abort included, then one for Return and one
  // for Space: 10.
  EXPECT_EQ(form.clicks, static_cast<int>(std::size(rows)) + 2);
  EXPECT_TRUE(QtWidget(form)->isVisible());
  EXPECT_TRUE(log.dialogs.empty());
}

// Without a hook the real box appears; it is read and dismissed from inside its own loop.
TEST(Dialogs, RealBoxesCarryTitleTextIconAndOneOkButton) {
  // Digits without a space give the box nowhere natural to break the line. Both texts already end
  // in a full stop, so the box must show them unchanged.
  const std::string longWord =
      "'" + std::string(500, '7') + "x' is not a valid floating point value.";
  const std::string huge =
      "'" + std::string(100000, '7') + "x' is not a valid floating point value.";
  struct Row {
    std::function<void()> show;
    QMessageBox::Icon icon;
    std::string text;
  };
  const Row rows[] = {
      {[] { ShowMessage("Ничего не выбрано"); }, QMessageBox::NoIcon, "Ничего не выбрано"},
      {[] { TApplication::ShowException("Floating point overflow"); }, QMessageBox::Critical,
       "Floating point overflow."},
      {[&] { TApplication::ShowException(longWord); }, QMessageBox::Critical, longWord},
      {[&] { TApplication::ShowException(huge); }, QMessageBox::Critical, huge},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 40));
    bool seen = false;
    // Queued before the box is raised, since row.show() returns only once the box is answered. An
    // ASSERT that fails in here leaves just the lambda, so `seen` tells the test whether a box was
    // found at all.
    QTimer::singleShot(0, [&] {
      QMessageBox* box = VisibleMessageBox();
      ASSERT_NE(box, nullptr);
      seen = true;
      EXPECT_EQ(box->windowTitle().toStdString(), TApplication::Title());
      // Compared inside EXPECT_TRUE so that a failure does not print a text of 100,000 characters.
      EXPECT_TRUE(box->text().toStdString() == row.text);
      EXPECT_EQ(box->icon(), row.icon);
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->buttons()[0]->text(), "OK");
      EXPECT_TRUE(box->buttons()[0]->icon().isNull());
      // Centred by its frame, and never beyond the screen, however long the text.
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      // The distance is the sum over both axes; 4 pixels leave room for centres rounded to whole
      // pixels.
      EXPECT_LE((box->frameGeometry().center() - screen.center()).manhattanLength(), 4);
      EXPECT_TRUE(screen.contains(box->frameGeometry()));
      // Ctrl+C copies the whole text.
      QApplication::clipboard()->clear();
      QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
      // Searched for, not compared, as the copy may hold more than the text. Clearing the
      // clipboard first keeps an earlier row's copy from passing for this one.
      EXPECT_TRUE(QApplication::clipboard()->text().toStdString().find(row.text) !=
                  std::string::npos);
      box->buttons()[0]->click();
    });
    row.show();
    EXPECT_TRUE(seen);
  }
}

// A box belongs to the window it was raised from, offers no minimise or maximise, and comes
// back to the front, out of the task bar too, when that window is clicked; the window takes
// no input and does not close meanwhile.
TEST(Dialogs, ABoxBelongsToItsWindowAndComesBackWhenTheWindowIsClicked) {
  TTestForm form;
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(form)));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = VisibleMessageBox();
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->parentWidget(), QtWidget(form));
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    box->setWindowState(Qt::WindowMinimized);  // as the window manager's button would
    // This click has two effects to check: it must bring the minimised box back, and it must not
    // reach the button, which the count of 0 at the end confirms.
    QTest::mouseClick(QtWidget(*form.Button1), Qt::LeftButton);
    EXPECT_FALSE(box->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(box->isVisible());
    // close() returns false when the widget stayed open. The key typed next must be lost as well,
    // so Edit1 is still empty at the end.
    EXPECT_FALSE(QtWidget(form)->close());
    QTest::keyClicks(QtWidget(*form.Edit1), "5");
    box->buttons()[0]->click();
  });
  ShowMessage("метод не выбран");
  EXPECT_TRUE(seen);
  EXPECT_EQ(form.clicks, 0);
  EXPECT_EQ(form.Edit1->Text(), "");
  EXPECT_TRUE(QtWidget(form)->isVisible());
}

// The locales are passed in, so the result does not depend on the machine that runs the test.
TEST(FormatSettings, SeparatorOfALocale) {
  const std::pair<QLocale, const char*> rows[] = {
      {QLocale::c(), "."},
      {QLocale(QLocale::English, QLocale::UnitedStates), "."},
      {QLocale(QLocale::German, QLocale::Germany), ","},
      {QLocale(QLocale::Russian, QLocale::Russia), ","},
  };
  for (const auto& [locale, separator] : rows)
    EXPECT_EQ(DecimalSeparatorOf(locale), separator) << locale.name().toStdString();
}

// The separator comes from the system's locale at start and again when the desktop announces a
// change; a separator set by hand lasts only until then.
TEST(FormatSettings, ReadAgainWhenTheLocaleChanges) {
  const std::string system = DecimalSeparatorOf(QLocale::system());
  ReadFormatSettings();
  EXPECT_EQ(DecimalSeparator(), system);
  // Up to here the separator is compared with what the same function returns; the variable, where
  // a run sets it, pins the actual character.
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(system, expected);
  }

  TTestForm form;
  form.Show();
  // No locale in the rows above uses "#", so finding the system's separator again shows that it
  // was really read anew.
  SetDecimalSeparator("#");
  EXPECT_EQ(DecimalSeparator(), "#");
  QEvent change(QEvent::LocaleChange);
  // sendEvent delivers before it returns, so the new value can be checked at once, without turning
  // the event loop.
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(DecimalSeparator(), system);
}

// Qt's own texts follow the locale (Russian under ru_RU, where this test runs a second time);
// the dialogs' button still reads "OK" (checked with the real boxes above).
TEST(QtTranslations, ContextMenuFollowsTheLocale) {
  QLineEdit edit;
  // Qt leaves the menu to the caller to delete, hence the unique_ptr. Its first action is Undo,
  // and only the start of the text is compared because the shortcut may follow it.
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  ASSERT_FALSE(menu->actions().isEmpty());
  const QString undo = menu->actions().front()->text();
  const char* language = std::getenv("EXPECTED_QT_LANGUAGE");
  if (language != nullptr && std::string(language) == "ru")
    EXPECT_TRUE(undo.startsWith(QString::fromUtf8("&Отменить"))) << undo.toStdString();
  else
    EXPECT_TRUE(undo.startsWith("&Undo")) << undo.toStdString();
}

// The test main's watchdog: a dialog nobody intercepts fails the test, named, and goes away.
TEST(GuiTestWatchdog, FailsOnAStrayDialogInsteadOfWaiting) {
  // Passes only if the call records exactly one non-fatal failure containing this text, and does
  // not count that failure against the test. ShowMessage has to return for that, so the box must
  // have been closed without an answer from here.
  EXPECT_NONFATAL_FAILURE(ShowMessage("stray"), "unexpected modal dialog \"widgets_tests\": stray");
  EXPECT_EQ(VisibleMessageBox(), nullptr);
}
