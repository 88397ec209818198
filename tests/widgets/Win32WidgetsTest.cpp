// What only the Win32 backend can check of the layer: the locale's separator and its change,
// Windows paths in the title rule, the window kept on the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestForm.h"
#include "support/GuiDriver.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/win32/Win32.h"

TEST(ApplicationTitle, FromAWindowsPath) {
  const std::pair<const char*, const char*> rows[] = {
      {R"(C:\Program Files\Integral\integral.exe)", "integral"},
      {R"(C:\Users\Пётр\ИНТЕГРАЛ.EXE)", "Интеграл"},
      {"D:/tools/Integral.exe", "Integral"},
  };
  for (const auto& [path, title] : rows) EXPECT_EQ(TitleFromProgramPath(path), title) << path;
}

// The separator comes from the user's locale at start and again when the system announces a
// change; a separator set by hand lasts only until then.
TEST(FormatSettings, ReadAgainWhenTheSystemAnnouncesAChange) {
  wchar_t system[8] = {};
  GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, system, 8);
  ReadFormatSettings();
  EXPECT_EQ(DecimalSeparator(), Narrow(system));
  if (const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR")) {
    EXPECT_EQ(DecimalSeparator(), expected);
  }
  TTestForm form;
  form.Show();
  SetDecimalSeparator("#");
  EXPECT_EQ(DecimalSeparator(), "#");
  SendMessageW(Hwnd(form), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
  EXPECT_EQ(DecimalSeparator(), Narrow(system));
}

// A window designed to stand partly off the screen is shown the same size, moved just enough;
// one that fits stands exactly at its designed place.
TEST(FormPlace, AWindowOffTheScreenIsMovedOntoIt) {
  const RECT work = WorkAreaOf(nullptr);
  struct Row {
    int left, top;
    LONG expectedLeft, expectedTop;
  };
  const Row rows[] = {
      {10, 20, 10, 20},
      {work.right - 100, work.bottom - 50, work.right - 300, work.bottom - 200},
      {work.left - 40, work.top - 30, work.left, work.top},
  };
  for (const Row& row : rows) {
    std::string layout =
        Replaced(R"("Left": 10, "Top": 20)",
                 "\"Left\": " + std::to_string(row.left) + ", \"Top\": " + std::to_string(row.top));
    TTestForm form(layout);
    form.Show();
    RECT outer;
    GetWindowRect(Hwnd(form), &outer);
    EXPECT_EQ(outer.left, row.expectedLeft) << row.left;
    EXPECT_EQ(outer.top, row.expectedTop) << row.top;
    EXPECT_EQ(outer.right - outer.left, 300);
    EXPECT_EQ(outer.bottom - outer.top, 200);
  }
}
