// What only the web backend can check of the layer: the separator from the browser's
// language, and the boxes as the page shows them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestForm.h"
#include "support/GuiDriver.h"
#include "support/web/WebDriver.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"

// The boxes' caption is the program's name, from its script's file name as on a desktop.
TEST(ApplicationTitle, FromTheProgramsScript) {
  EXPECT_EQ(TApplication::Title(), "widgets_tests");
}

// From Intl.NumberFormat of the browser's language at start and again when the page hears that
// it changed; a separator set by hand lasts only until then.
TEST(FormatSettings, ReadAgainWhenTheLanguageChanges) {
  const std::string system = SystemDecimalSeparator();
  ReadFormatSettings();
  EXPECT_EQ(DecimalSeparator(), system);
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(system, expected);
  }
  TTestForm form;
  form.Show();
  SetDecimalSeparator("#");
  EXPECT_EQ(DecimalSeparator(), "#");
  gui::AnnounceLanguageChange();
  EXPECT_EQ(DecimalSeparator(), system);
}

// A box on the page: the caption, the text whole, the error icon only for errors, one "OK";
// the window behind takes no input until it is answered, and Esc answers it as OK does.
TEST(Dialogs, RealBoxesCarryTitleTextIconAndOneOkButton) {
  TTestForm form;
  form.Show();
  gui::Wait(20);
  gui::WatchForStrayDialogs(false);
  struct Row {
    TDialog dialog;
    bool escape;
  };
  const std::string longText(3000, 'x');
  const Row rows[] = {
      {{TApplication::Title(), "метод не выбран", TDialogIcon::None}, false},
      {{TApplication::Title(), "'" + longText + "' is not a valid floating point value.",
        TDialogIcon::Error},
       true},
  };
  for (const Row& row : rows) {
    std::optional<gui::TDialogView> seen;
    bool formTookInput = true;
    const gui::TTicker answer(20, [&] {
      seen = gui::ActiveDialog();
      if (!seen) return false;
      formTookInput = gui::TakesInput(form);
      gui::Click(*form.Button1);
      if (row.escape)
        gui::PressKeys("Escape");
      else
        gui::DismissDialog();
      return true;
    });
    ShowDialog(row.dialog);
    ASSERT_TRUE(seen.has_value()) << row.dialog.text;
    EXPECT_EQ(seen->caption, row.dialog.caption);
    EXPECT_EQ(seen->text, row.dialog.text);
    EXPECT_EQ(seen->errorIcon, row.dialog.icon == TDialogIcon::Error);
    EXPECT_EQ(seen->buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(formTookInput);
    EXPECT_EQ(form.clicks, 0);
    EXPECT_FALSE(gui::ActiveDialog().has_value());
  }
  gui::WatchForStrayDialogs(true);
  EXPECT_TRUE(gui::TakesInput(form));
}
