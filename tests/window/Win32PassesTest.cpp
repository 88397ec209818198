// The window of the passes on the Win32 backend: its list view, the plots drawn by GDI, the
// shortcut and the clipboard.
#include <gtest/gtest.h>

#include <memory>

#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "support/RecordingCanvas.h"
#include "widgets/Clipboard.h"
#include "widgets/FormatSettings.h"
#include "widgets/win32/Win32.h"
#include "widgets/win32/Win32Canvas.h"
#include "window/PassPlots.h"
#include "window/PassTable.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

namespace {

class Win32Passes : public testing::Test {
 protected:
  Win32Passes() : form(std::make_unique<TForm1>()) {
    SetDecimalSeparator(".");
    form->Show();
    gui::Wait(20);
  }
  ~Win32Passes() override { ReadFormatSettings(); }

  void Compute(const char* lower, const char* upper, const char* accuracy, int integrand) {
    for (TEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) edit->Clear();
    gui::Type(*form->Edit1, lower);
    gui::Type(*form->Edit2, upper);
    gui::Type(*form->Edit3, accuracy);
    gui::Choose(*form->RadioGroup1, integrand);
    gui::Choose(*form->RadioGroup2, 0);
    gui::Click(*form->Button1);
  }

  // Ctrl+Shift+H pressed in `field`, through the message loop's own handling.
  static void PressShortCut(TEdit& field) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    std::copy(keys, keys + 256, held);
    held[VK_CONTROL] = held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    MSG down{Hwnd(field), WM_KEYDOWN, 'H', 1, 0, {}};
    EXPECT_TRUE(PreTranslate(down)) << "the shortcut did nothing";
    SetKeyboardState(keys);
  }

  DialogLog log;
  std::unique_ptr<TForm1> form;
};

TEST_F(Win32Passes, ShowsThePassesPicksOneAndCopiesTheTable) {
  Compute("1", "2", "0.01", 0);
  ASSERT_EQ(form->Edit4->Text(), "1.490250");
  PressShortCut(*form->Edit4);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_TRUE(passes->Visible());
  EXPECT_EQ(GetWindow(Hwnd(*passes), GW_OWNER), Hwnd(*form));

  HWND list = Hwnd(*passes->ListView1);
  wchar_t kind[32] = {};
  GetClassNameW(list, kind, 32);
  EXPECT_STREQ(kind, WC_LISTVIEWW);
  EXPECT_EQ(passes->ListView1->Columns(), PassTableHeader());
  ASSERT_EQ(passes->ListView1->RowCount(), 8);
  EXPECT_EQ(passes->ListView1->Cell(7, 3), "1.4902496337890625");
  EXPECT_EQ(passes->ListView1->Cell(7, 5), "результат");
  for (int row = 0; row < 8; ++row) EXPECT_EQ(passes->ListView1->RowStressed(row), row == 7);

  // A row chosen as a click chooses it: the plots show its pass.
  LVITEMW chosen{};
  chosen.state = chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&chosen));
  EXPECT_EQ(passes->ChosenRow(), 2);
  EXPECT_NE(passes->PaintBox1->AccessibleDescription().find("прямоугольники прохода 3: 7"),
            std::string::npos);
  EXPECT_NE(WindowText(Hwnd(*passes->PaintBox1)).find("прохода 3"), std::string::npos);

  gui::Click(*passes->Button1);
  EXPECT_EQ(ClipboardText(), PassTableText(form->Passes.Snapshot(), "."));
  gui::Wait(200);  // time to look at it under Wine
  EXPECT_TRUE(log.dialogs.empty());
}

// Closing the window of the passes leaves the calculator running; reopened, it follows.
TEST_F(Win32Passes, FollowsLaterComputationsAndClosesAlone) {
  PressShortCut(*form->Edit1);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_EQ(passes->ListView1->RowCount(), 0);
  Compute("0", "1", "0.001", 1);
  EXPECT_EQ(passes->ListView1->RowCount(), 9);
  passes->Close();
  EXPECT_FALSE(passes->Visible());
  EXPECT_TRUE(gui::Visible(*form));
  Compute("1", "1", "0.001", 1);
  ASSERT_EQ(log.dialogs.size(), 1u);
  PressShortCut(*form->Edit1);
  EXPECT_EQ(form->PassesForm(), passes);
  EXPECT_EQ(passes->ListView1->RowCount(), 0);
  EXPECT_EQ(passes->Label1->Caption(),
            "f(x)=cos(x) от 1 до 1, точность 0.001: Invalid floating point operation");
}

// The plots drawn by GDI into a bitmap: inside a rectangle the highlight colour, above its top
// edge the background, the left-out last subinterval empty.
TEST(Win32PassPlots, RectanglesAndTheEmptyLastSubintervalInPixels) {
  TPassLog log;
  LoggedRectangleIntegral(log, IntegrandX, 1, 2, 0.01);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RecordingCanvas::Call last{};
  std::vector<RecordingCanvas::Call> rects;
  {
    TWin32Canvas gdi(dc, 400, 300, 96, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    RecordingCanvas canvas(gdi);
    DrawRectangles(canvas, log.Snapshot(), 2, ".");
    rects = canvas.Filled(RecordingCanvas::Kind::Rectangle, TColor::Highlight);
  }
  ASSERT_EQ(rects.size(), 7u);
  const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), background = GetSysColor(COLOR_WINDOW);
  for (const auto& rect : rects) {
    const int middle = static_cast<int>((rect.points[0].x + rect.points[1].x) / 2);
    const double top = rect.points[0].y, bottom = rect.points[1].y;
    EXPECT_EQ(GetPixel(dc, middle, static_cast<int>((top + bottom) / 2)), fill);
    EXPECT_EQ(GetPixel(dc, middle, static_cast<int>(top) + 3), fill) << "below the top edge";
    EXPECT_EQ(GetPixel(dc, middle, static_cast<int>(top) - 3), background) << "above it";
  }
  const double gapLeft = rects.back().points[1].x;
  const double width = gapLeft - rects.back().points[0].x;
  const double axis = rects.back().points[1].y, top = rects.back().points[0].y;
  for (double y = top + 3; y < axis - 3; y += 5)
    EXPECT_EQ(GetPixel(dc, static_cast<int>(gapLeft + width / 2), static_cast<int>(y)), background)
        << y;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
