// What only the web backend can check of the layer: the separator from the browser's
// language, and the boxes as the page shows them.
#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <optional>

#include "TestForm.h"
#include "support/GuiDriver.h"
#include "support/web/WebDriver.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "widgets/StartValues.h"
#include "widgets/TApplication.h"
#include "widgets/web/Dom.h"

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

namespace {

EM_JS(char*, test_address, (), { return allocateUTF8(location.href); });
EM_JS(void, test_go_to, (const char* address),
      { history.replaceState(null, '', UTF8ToString(address)); });
EM_JS(int, test_history_length, (), { return history.length; });

std::string Address() {
  return web::Take(test_address());
}

// What OpenStartValues hands over at the loop's next turn, or nullopt for nothing.
std::optional<TStartValues> Opened() {
  std::optional<TStartValues> opened;
  OpenStartValues([&](const TStartValues& values) { opened = values; });
  EXPECT_FALSE(opened) << "before the loop turned";
  gui::Wait(0);
  return opened;
}

}  // namespace

// Kept values go into the query, encoded, in place of the same names in the query and the
// fragment, the rest of the address as it was and no entry added to the history; opened there,
// the program reads every value back as given, the query's before the fragment's.
TEST(StartValues, KeptInTheAddressAndReadBackAsGiven) {
  const std::string page = Address();
  const std::string base = page.substr(0, page.find_first_of("?#"));
  test_go_to((base + "?arg=kept&b=old#b=older&top").c_str());
  const int entries = test_history_length();
  const std::string awkward = "&b=#?%25+ <script>alert(1)</script>\t\"";
  KeepStartValues({{"a", " 1,5e+2 "}, {"b", awkward}, {"eps", "Точность"}, {"f", ""}});
  EXPECT_EQ(test_history_length(), entries);
  const std::string kept = Address();
  EXPECT_EQ(kept.substr(0, base.size() + 9), base + "?arg=kept");
  EXPECT_EQ(kept.substr(kept.find('#')), "#top=");
  const std::optional<TStartValues> opened = Opened();
  ASSERT_TRUE(opened);
  const TStartValues expected = {
      {"arg", "kept"}, {"b", awkward}, {"a", " 1,5e+2 "}, {"eps", "Точность"}, {"f", ""},
      {"top", ""}};
  EXPECT_EQ(*opened, expected);

  // A fragment's values are read as the query's; an address of none opens nothing.
  test_go_to((base + "#a=1%202&f=%D0%B0").c_str());
  EXPECT_EQ(Opened(), TStartValues({{"a", "1 2"}, {"f", "а"}}));
  test_go_to(base.c_str());
  EXPECT_FALSE(Opened());
  test_go_to(page.c_str());
}
