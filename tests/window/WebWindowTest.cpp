// What only the page shows of the window: its boxes, the progress dialog and the passes
// window as a person sees them, each saved as a screenshot to look at.
#include <gtest/gtest.h>

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "support/DialogLog.h"
#include "support/FillIn.h"
#include "support/GuiDriver.h"
#include "support/web/WebDriver.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/web/Dom.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

extern "C" int web_test_reachable(int id);

namespace {

// A person's click on a row of the list: only where the list can be reached.
bool ClickRow(const TListView& list, int row) {
  if (web_test_reachable(web::ElementOf(list)) == 0) return false;
  return EM_ASM_INT(
             {
               var rows = document.getElementById(UTF8ToString($0)).querySelectorAll('tbody tr');
               if ($1 >= rows.length) return 0;
               rows[$1].click();
               return 1;
             },
             list.Name().c_str(), row) != 0;
}

// Screenshots of a run at another scale get a suffix of their own ("-2x").
std::string Shot(const std::string& name) {
  const char* suffix = std::getenv("SCREENSHOT_SUFFIX");
  return name + (suffix != nullptr ? suffix : "");
}

class WebWindow : public testing::Test {
 protected:
  WebWindow() : form(std::make_unique<TForm1>()) {
    SetDecimalSeparator(".");
    form->Show();
    gui::Wait(50);
  }
  ~WebWindow() override { ReadFormatSettings(); }

  std::unique_ptr<TForm1> form;
};

}  // namespace

// The two messages of a missing choice and the error box of a long text, shown for real, one
// after another, each answered by its OK.
TEST_F(WebWindow, MessagesAndTheErrorBoxAsShown) {
  gui::SaveScreenshot(*form, Shot("main-window"));
  gui::WatchForStrayDialogs(false);
  std::vector<gui::TDialogView> seen;
  const gui::TTicker answer(20, [&] {
    const std::optional<gui::TDialogView> box = gui::ActiveDialog();
    if (!box) return false;
    seen.push_back(*box);
    static const char* const kNames[] = {"message-nothing-chosen", "message-no-method",
                                         "error-box-long-text"};
    if (seen.size() <= std::size(kNames)) gui::SaveScreenshot(*form, Shot(kNames[seen.size() - 1]));
    gui::DismissDialog();
    return false;
  });
  gui::Type(*form->Edit1, "1");
  gui::Type(*form->Edit2, "2");
  gui::Type(*form->Edit3, "0.01");
  gui::Click(*form->Button1);
  const std::string words =
      "Этот текст очень длинный и не помещается в одну строку окна сообщения, поэтому он "
      "переносится по словам ";
  std::string pasted;
  for (int i = 0; i < 8; ++i) pasted += words;
  gui::Paste(*form->Edit1, pasted);
  gui::Click(*form->Button1);
  gui::WatchForStrayDialogs(true);

  ASSERT_EQ(seen.size(), 3u);
  const struct {
    std::string text;
    bool icon;
  } expected[] = {{"Ничего не выбрано", false},
                  {"метод не выбран", false},
                  {"'" + pasted + "' is not a valid floating point value.", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].caption, TApplication::Title());
    EXPECT_EQ(seen[i].text, expected[i].text);
    EXPECT_EQ(seen[i].errorIcon, expected[i].icon);
    EXPECT_EQ(seen[i].buttons, std::vector<std::string>{"OK"});
  }
  EXPECT_TRUE(gui::TakesInput(*form));
}

// The progress dialog of a long run, and the passes window opened by its shortcut beside the
// window, following the runs.
TEST_F(WebWindow, ProgressAndThePassesWindow) {
  DialogLog log;
  bool shot = false;
  int rowsSeen = 0, rowsLater = 0;
  const gui::TTicker watch(50, [&] {
    const std::optional<gui::TProgressView> progress = gui::VisibleProgress();
    if (!progress || progress->fraction <= 0) return false;
    if (!shot) {
      gui::SaveScreenshot(*form, Shot("progress-dialog"));
      shot = true;
      gui::PressKeys("Ctrl+Shift+H");  // the passes window, opened from the dialog
      return false;
    }
    TForm2* passes = form->PassesForm();
    if (passes == nullptr || !gui::Visible(*passes)) return false;
    if (rowsSeen == 0) {
      rowsSeen = passes->ListView1->RowCount();
      return false;
    }
    rowsLater = passes->ListView1->RowCount();
    if (rowsLater == rowsSeen) return false;  // it follows the run
    gui::CancelProgress(gui::TCancel::Button);
    return true;
  });
  EXPECT_EQ(FillInAndCompute(*form, {"0", "1000000", "1e-12", 1, 0}, log), "kept");
  EXPECT_TRUE(shot);
  EXPECT_GT(rowsLater, rowsSeen) << "the passes window opened during the run did not follow it";

  EXPECT_EQ(FillInAndCompute(*form, {"0", "1", "1e-6", 1, 0}, log), "0.841470");
  // The result said by the page's polite live region, the focus left where it was. The region
  // is filled on a timer, which a loaded engine may run late: waited for up to 3 s.
  int announced = 0;
  for (int waited = 0; !announced && waited < 3000; waited += 50) {
    gui::Wait(50);
    announced = EM_ASM_INT({
      var region = document.getElementById('w-announce');
      var said = 'Интеграл равен 0.841470';
      return region && region.getAttribute('aria-live') == 'polite' && region.textContent == said;
    });
  }
  EXPECT_TRUE(announced);
  gui::PressKeys("Ctrl+Shift+H");
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_TRUE(gui::Visible(*passes));
  EXPECT_GT(passes->ListView1->RowCount(), 5);
  EXPECT_EQ(passes->ChosenRow(), passes->ListView1->RowCount() - 1);
  gui::Wait(100);
  gui::SaveScreenshot(*passes, Shot("passes-window"));
  // At the size it opens with, every header and cell shown whole, a shortened one's fullest
  // text for screen readers.
  const int cut = EM_ASM_INT({
    var cut = 0;
    document.querySelectorAll('#ListView1 th, #ListView1 td').forEach(function(cell) {
      if (cell.offsetParent != null && cell.scrollWidth > cell.clientWidth + 1) ++cut;
    });
    return cut;
  });
  EXPECT_EQ(cut, 0) << "cells cut in the page's table";
  const int last = passes->ListView1->RowCount() - 1;
  for (int column = 0; column < static_cast<int>(passes->ListView1->Columns().size()); ++column) {
    if (!passes->ListView1->ColumnShown(column)) continue;
    const std::string shown = passes->ListView1->ShownCell(last, column);
    EXPECT_FALSE(shown.empty() && !passes->ListView1->Cell(last, column).empty()) << column;
  }
  EXPECT_TRUE(log.dialogs.empty());
}

// During a run the window of the passes takes clicks and choices, as on the desktop, whether
// it was open before or opened from the progress dialog; the calculator takes none.
TEST_F(WebWindow, ThePassesWindowTakesInputDuringARun) {
  DialogLog log;
  for (const bool openBefore : {true, false}) {
    SCOPED_TRACE(openBefore ? "open before the run" : "opened from the progress dialog");
    if (openBefore) form->MenuItem1Click(nullptr);
    bool asked = false, clicked = false, reached = false, calculatorTookInput = true;
    int rowsThen = 0, chosenLater = -1, lastLater = -1;
    const gui::TTicker watch(50, [&] {
      if (!gui::VisibleProgress()) return false;
      if (!openBefore && !asked) {
        asked = true;
        gui::PressKeys("Ctrl+Shift+H");
        return false;
      }
      TForm2* passes = form->PassesForm();
      if (passes == nullptr || !gui::Visible(*passes) || passes->ListView1->RowCount() < 2)
        return false;
      if (!clicked) {
        clicked = true;
        calculatorTookInput = gui::TakesInput(*form);
        reached = ClickRow(*passes->ListView1, 0);
        rowsThen = passes->ListView1->RowCount();
        return false;
      }
      if (passes->ListView1->RowCount() == rowsThen) return false;  // a pass later, the pick kept
      chosenLater = passes->ChosenRow();
      lastLater = passes->ListView1->RowCount() - 1;
      gui::CancelProgress(gui::TCancel::Button);
      return true;
    });
    EXPECT_EQ(FillInAndCompute(*form, {"0", "1000000", "1e-12", 1, 0}, log), "kept");
    EXPECT_FALSE(calculatorTookInput);
    EXPECT_TRUE(reached) << "the passes window was deaf during the run";
    EXPECT_EQ(chosenLater, 0) << "the pass picked during the run was lost; the last is "
                              << lastLater;
    gui::CloseFromTitleBar(*form->PassesForm());
  }
  EXPECT_TRUE(log.dialogs.empty());
}
