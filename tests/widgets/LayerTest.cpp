// The layer as the window uses it, one source for every backend: the title rule, the error
// box's text and its reach, the layout loader's checks, the radio group, the placement rule, the
// progress schedule of background work and the test main's watchdog.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "TestForm.h"
#include "runtime/Exceptions.h"
#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "widgets/Anchors.h"
#include "widgets/Placement.h"
#include "widgets/ProgressSchedule.h"
#include "widgets/TApplication.h"

TEST(ApplicationTitle, FromProgramPath) {
  const std::pair<const char*, const char*> rows[] = {
      {"/work/build/window/integral", "integral"}, {"integral", "integral"},
      {"/opt/Calc/INTEGRAL.BIN", "Integral"},      {"/a.b/Integral.v2.exe", "Integral"},
      {"/usr/bin/ИнтеГРАЛ", "Интеграл"},           {"/usr/bin/ЁЖИК", "Ёжик"},
  };
  for (const auto& [path, title] : rows) EXPECT_EQ(TitleFromProgramPath(path), title) << path;
}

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

TEST(RadioGroup, ItemIndexFollowsTheCheckedItemAndMinusOneUnchecksAll) {
  TTestForm form;
  form.Show();
  gui::Wait(20);
  TRadioGroup& group = *form.Group1;
  EXPECT_EQ(group.Items(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(2);
  EXPECT_EQ(group.ItemIndex(), 2);
  gui::Choose(group, 0);
  EXPECT_EQ(group.ItemIndex(), 0);
  EXPECT_FALSE(gui::Checked(group, 2));
  group.SetItemIndex(-1);
  EXPECT_EQ(group.ItemIndex(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(gui::Checked(group, i)) << i;
  // Still exclusive afterwards.
  group.SetItemIndex(1);
  gui::Choose(group, 2);
  EXPECT_EQ(group.ItemIndex(), 2);
  EXPECT_FALSE(gui::Checked(group, 1));
  EXPECT_THROW(group.SetItemIndex(3), std::out_of_range);
  EXPECT_THROW(group.SetItemIndex(-2), std::out_of_range);
  EXPECT_EQ(group.ItemIndex(), 2);
}

TEST(Layout, MistakesStopTheFormWithAClearMessage) {
  struct Row {
    const char* what;
    std::string layout;
    const char* message;
  };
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
      {"fraction", Replaced(R"("Width": 75)", R"("Width": 75.5)"),
       "control 'Button1': 'Width' must be a whole number"},
      {"text for a number", Replaced(R"("Left": 150)", R"("Left": "150")"),
       "control 'Button1': 'Left' must be a whole number"},
      {"items not texts", Replaced(R"(["a", "b", "c"])", R"(["a", 2])"),
       "control 'Group1': 'Items' must be a list of texts"},
      {"unknown anchor", Replaced(R"("TabOrder": 2,)", R"("TabOrder": 2, "Anchors": ["akUp"],)"),
       "control 'Button1': unknown anchor 'akUp'"},
      {"not JSON", "{", "layout test layout: not JSON"},
      {"not an object", "[]", "layout test layout: not a JSON object"},
  };
  for (const Row& row : rows) {
    try {
      TTestForm form(row.layout);
      ADD_FAILURE() << row.what << ": accepted";
    } catch (const ELayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos)
          << row.what << ": " << e.what();
    }
  }
}

TEST(Layout, EveryFieldNeedsItsControl) {
  std::string layout(TTestForm::kGoodLayout);
  const std::size_t edit = layout.find(R"({"Name": "Edit1")");
  layout.erase(edit, layout.find(R"({"Name": "Group1")") - edit);
  EXPECT_THROW(
      {
        try {
          TTestForm form(layout);
        } catch (const ELayoutError& e) {
          EXPECT_STREQ(e.what(), "layout test layout: the form's field 'Edit1' has no control");
          throw;
        }
      },
      ELayoutError);
}

// A page cannot start a process of its own to die in.
#if GTEST_HAS_DEATH_TEST
namespace {

class TBadForm : public TTestForm {
 public:
  TBadForm() : TTestForm(Replaced(R"("Class": "TEdit")", R"("Class": "TMemo")")) {}
};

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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      StartWithBadForm(),
      "cannot create the window: layout test layout: control 'Edit1': unknown class 'TMemo'");
}
#endif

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
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"anything else", [] { throw 42; }, "Unknown error."},
      {"abort", [] { throw EAbort(); }, nullptr},
  };
  TTestForm form;
  form.Show();
  gui::Wait(20);
  for (const Row& row : rows) {
    DialogLog log;
    form.action = row.raise;
    const int clicks = form.clicks;
    gui::Click(*form.Button1);
    EXPECT_EQ(form.clicks, clicks + 1) << row.what;
    if (row.text == nullptr) {
      EXPECT_TRUE(log.dialogs.empty()) << row.what;
      continue;
    }
    ASSERT_EQ(log.dialogs.size(), 1u) << row.what;
    EXPECT_EQ(log.dialogs[0].caption, TApplication::Title()) << row.what;
    EXPECT_EQ(log.dialogs[0].text, row.text) << row.what;
    EXPECT_EQ(log.dialogs[0].icon, TDialogIcon::Error) << row.what;
  }
  // Usable afterwards: typing and pressing still work.
  DialogLog log;
  form.action = nullptr;
  gui::Type(*form.Edit1, "12");
  EXPECT_EQ(form.Edit1->Text(), "12");
  gui::PressEnter(*form.Button1);
  gui::Click(*form.Button1);
  EXPECT_EQ(form.clicks, static_cast<int>(std::size(rows)) + 2);
  EXPECT_TRUE(gui::Visible(form));
  EXPECT_TRUE(log.dialogs.empty());
}

// A window whose designed place runs off the screen moves just enough to fit, never above or
// left of the screen; one that fits stays exactly where it was designed to be.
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

// A window beside another covers none of it wherever a free part of the screen holds its
// minimum size: the largest such part, at most the wanted size; where none does, it covers the
// other but still lies wholly on the screen. Screens of 1280 × 1024 and 1920 × 1080 at 96 and
// 192 dpi (every length doubled), the other window where it was designed to be and moved.
TEST(Placement, BesideAnotherWindowCoveringNoneOfIt) {
  const TRect small{0, 0, 1280, 1024}, wide{0, 0, 1920, 1080}, panel{0, 0, 1280, 994};
  const TSize least{368, 550}, wanted{1000, 760};
  const TSize least2{2 * 368, 2 * 550}, wanted2{2000, 1520};
  const struct {
    const char* what;
    TRect area, owner;
    TSize least, wanted;
    TBesidePlace placed;
  } rows[] = {
      {"1280: on the right, narrower",
       small,
       {177, 261, 696, 480},
       least,
       wanted,
       {{881, 261, 399, 760}, false}},
      {"1280 above a task bar: raised",
       panel,
       {177, 261, 696, 480},
       least,
       wanted,
       {{881, 234, 399, 760}, false}},
      {"1920: on the right, whole",
       wide,
       {177, 261, 696, 480},
       least,
       wanted,
       {{881, 261, 1000, 760}, false}},
      {"calculator moved right: on its left",
       small,
       {584, 100, 696, 480},
       least,
       wanted,
       {{0, 100, 576, 760}, false}},
      {"calculator in the bottom left corner",
       small,
       {0, 544, 696, 480},
       least,
       wanted,
       {{704, 264, 576, 760}, false}},
      {"calculator at the top, wide and low: below it",
       small,
       {0, 0, 1280, 300},
       least,
       wanted,
       {{0, 308, 1000, 716}, false}},
      {"1280 at 192 dpi: no room, the whole screen",
       small,
       {0, 64, 1392, 960},
       least2,
       wanted2,
       {{0, 0, 1280, 1024}, true}},
      {"1920 at 192 dpi: no room, the whole screen",
       wide,
       {177, 120, 1392, 960},
       least2,
       wanted2,
       {{0, 0, 1920, 1080}, true}},
      {"1920 at 192 dpi, calculator at the left edge",
       wide,
       {0, 60, 1392, 960},
       {500, 700},
       wanted2,
       {{1400, 0, 520, 1080}, false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const TBesidePlace placed = PlaceBeside(row.owner, row.least, row.wanted, row.area);
    const TRect& r = placed.rect;
    EXPECT_EQ(placed, row.placed) << r.left << ", " << r.top << ", " << r.width << " x "
                                  << r.height;
    EXPECT_TRUE(r.left >= row.area.left && r.top >= row.area.top &&
                r.left + r.width <= row.area.left + row.area.width &&
                r.top + r.height <= row.area.top + row.area.height)
        << "off the screen";
    const TRect& o = row.owner;
    const bool overlaps = r.left < o.left + o.width && o.left < r.left + r.width &&
                          r.top < o.top + o.height && o.top < r.top + r.height;
    EXPECT_EQ(overlaps, placed.covers);
  }
}

// A table's columns in its width: all whole where they fit; otherwise the first and last whole
// and the widest of the others cut alike.
TEST(Placement, ColumnsShareTheTablesWidth) {
  const std::vector<int> wanted{40, 90, 60, 120, 150, 70};
  EXPECT_EQ(FitColumnWidths(wanted, 600), wanted);
  EXPECT_EQ(FitColumnWidths(wanted, 530), wanted);
  EXPECT_EQ(FitColumnWidths(wanted, 400), (std::vector<int>{40, 76, 60, 76, 76, 70}));
  EXPECT_EQ(FitColumnWidths(wanted, 350), (std::vector<int>{40, 60, 60, 60, 60, 70}));
  EXPECT_EQ(FitColumnWidths(wanted, 100), (std::vector<int>{16, 16, 16, 16, 16, 16}));
}

// Columns with texts at several levels of detail: the fullest level at which all fit whole,
// then the optional columns left out before the others are cut.
TEST(Placement, ColumnsShortenTheirTextsBeforeAnyIsCut) {
  const std::vector<std::vector<int>> wanted{{30}, {90, 60, 40}, {80, 50}, {120, 70, 50}, {60}};
  const std::vector<bool> optional{false, false, true, false, false};
  const struct {
    int available;
    TColumnFit fit;
  } rows[] = {
      {380, {0, {30, 90, 80, 120, 60}}},  // all in full
      {300, {1, {30, 60, 50, 70, 60}}},   // shorter texts
      {230, {2, {30, 40, 50, 50, 60}}},   // the shortest, all columns still there
      {229, {1, {30, 60, 0, 70, 60}}},    // the optional column out, the others fuller again
      {190, {2, {30, 40, 0, 50, 60}}},
      {150, {2, {30, 30, 0, 30, 60}}},  // nothing fits whole: cut as FitColumnWidths does
  };
  for (const auto& row : rows)
    EXPECT_EQ(FitColumnForms(wanted, optional, row.available), row.fit) << row.available;
  // The optional column kept only while the texts keep level 1: where all need level 2 it goes,
  // and the others stay fuller.
  EXPECT_EQ(FitColumnForms(wanted, optional, 230, 1), (TColumnFit{1, {30, 60, 0, 70, 60}}));
  EXPECT_EQ(FitColumnForms(wanted, optional, 300, 1), (TColumnFit{1, {30, 60, 50, 70, 60}}));
}

// While background work goes on: the window's update every 100 ms, the progress dialog from
// half a second on and then every 100 ms, each counted from its own last turn, not on a grid;
// once the work is asked to stop, the window still updates but the progress no longer shows.
TEST(ProgressSchedule, WhatEachTickOfTheWaitingLoopDoes) {
  struct Tick {
    std::int64_t now;
    bool stopped, update, progress;
  };
  const struct {
    const char* what;
    std::vector<Tick> ticks;
  } rows[] = {
      {"a run going on",
       {{50, false, false, false},
        {100, false, true, false},
        {490, false, true, false},
        {500, false, false, true},
        {590, false, true, false},
        {600, false, false, true},
        {650, false, false, false},
        {760, false, true, true},
        {859, false, false, false}}},
      {"a late first tick shows at once",
       {{50, false, false, false}, {1200, false, true, true}, {1299, false, false, false}}},
      {"stopped after the dialog showed",
       {{600, false, true, true}, {700, true, true, false}, {800, true, true, false}}},
      {"stopped before it", {{300, true, true, false}, {600, true, true, false}}},
  };
  for (const auto& row : rows) {
    background::TProgressSchedule schedule;
    for (const Tick& tick : row.ticks) {
      // Both asked at every tick, in the loop's order.
      EXPECT_EQ(schedule.UpdateDue(tick.now), tick.update) << row.what << " at " << tick.now;
      EXPECT_EQ(schedule.ProgressDue(tick.now, tick.stopped), tick.progress)
          << row.what << " at " << tick.now;
    }
  }
}

// The bar follows the share done, in thousandths, but never goes backward (a fresh Qt bar
// reads -1) and never fills while the work goes on.
TEST(ProgressSchedule, BarPositionNeverBackwardNorFull) {
  const struct {
    double fraction;
    int before, position;
  } rows[] = {
      {0.0, -1, 0},  {0.25, 0, 250}, {0.9999, 0, 999}, {0.2, 300, 300}, {-0.5, 400, 400},
      {-0.5, -1, 0}, {1.0, 0, 999},  {1.5, 0, 999},    {1.0, 999, 999},
  };
  for (const auto& row : rows)
    EXPECT_EQ(background::BarPosition(row.fraction, row.before), row.position)
        << row.fraction << " from " << row.before;
}

// The test main's watchdog: a dialog nobody intercepts fails the test, named, and goes away.
TEST(GuiTestWatchdog, FailsOnAStrayDialogInsteadOfWaiting) {
  const std::string expected = "unexpected modal dialog \"" + TApplication::Title() + "\": stray";
  EXPECT_NONFATAL_FAILURE(ShowMessage("stray"), expected);
  EXPECT_FALSE(gui::ActiveDialog().has_value());
}
