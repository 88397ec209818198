// The window of the passes on the Win32 backend: following later computations, closed alone,
// and the plots drawn by GDI.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "support/RecordingCanvas.h"
#include "support/SlowComputations.h"
#include "widgets/Clipboard.h"
#include "widgets/FormatSettings.h"
#include "widgets/win32/GdiCanvas.h"
#include "widgets/win32/Win32.h"
// after windows.h
#include <oleacc.h>
#include "window/PassPlots.h"
#include "window/PassTable.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

namespace {

// The summary's last line, after every run: which sum ran.
constexpr const char* kSumNote =
    "\nS_k - левые прямоугольники при любом методе: 2^k - 1 слагаемых шириной h = (b - a)/2^k, "
    "последний отрезок не входит; T_k - трапеции на том же разбиении.";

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

// What screen readers call `window`, as the system's accessibility layer reports it.
std::string AccessibleName(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return "(no accessible object)";
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::string text;
  if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) text = Narrow(name);
  SysFreeString(name);
  object->Release();
  return text;
}

// The items of the next popup menu to open on `control` (from the keyboard's context-menu
// key), read while it is open, the screen saved as `screenshot`, and then closed unchosen.
std::vector<std::string> PopupItems(HWND control, const TForm& form, std::string screenshot) {
  static std::vector<std::string> items;
  static const TForm* shown;
  static std::string name;
  items.clear();
  shown = &form;
  name = std::move(screenshot);
  SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (popup == nullptr) return;
    auto* menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[256] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
      items.push_back(Narrow(text));
    }
    gui::SaveScreenshot(*shown, name);
    EndMenu();
  });
  SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), -1);
  return items;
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
            "f(x)=cos(x) от 1 до 1, точность 0.001:\nInvalid floating point operation" +
                std::string(kSumNote));
}

// The table's own menu, "Копировать" with its shortcut; Ctrl+C in the table copies the rows
// selected after the summary and the header; the calculator's entry shows its shortcut apart.
TEST_F(Win32Passes, TheTablesMenuAndCtrlCCopyTheSelectedRows) {
  Compute("1", "2", "0.01", 0);
  PressShortCut(*form->Edit1);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  HWND table = Hwnd(*passes->ListView1);
  EXPECT_EQ(PopupItems(table, *passes, "win32-table-menu"),
            (std::vector<std::string>{"Копировать \tCtrl+C"}));
  EXPECT_EQ(PopupItems(Hwnd(*form->Edit4), *form, "win32-result-menu").back(),
            "Ход вычисления… \tCtrl+Shift+H");
  EXPECT_EQ(PopupItems(Hwnd(*form), *form, "win32-background-menu"),
            (std::vector<std::string>{"Ход вычисления… \tCtrl+Shift+H"}));
  ListView_SetItemState(table, -1, 0, LVIS_SELECTED);
  ListView_SetItemState(table, 1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(table, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(passes->ListView1->SelectedRows(), (std::vector<int>{1, 4}));
  EXPECT_EQ(passes->ListView1->ItemIndex(), 4);
  SetClipboardText("");
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE held[256];
  std::copy(keys, keys + 256, held);
  held[VK_CONTROL] = 0x80;
  SetKeyboardState(held);
  MSG down{table, WM_KEYDOWN, 'C', 1, 0, {}};
  EXPECT_TRUE(PreTranslate(down));
  SetKeyboardState(keys);
  EXPECT_EQ(ClipboardText(), PassTableText(form->Passes.Snapshot(), ".", {1, 4}));
  // Every cell whole in its column, the step and the terms left out if any.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(table, WM_GETFONT, 0, 0));
  for (int column = 0; column < 9; ++column) {
    if (!passes->ListView1->ColumnShown(column)) {
      EXPECT_TRUE(column == 1 || column == 2) << column;
      continue;
    }
    for (int row = 0; row < passes->ListView1->RowCount(); ++row)
      EXPECT_LE(TextExtent(passes->ListView1->RowStressed(row) ? BoldFont(font) : font,
                           passes->ListView1->ShownCell(row, column))
                    .cx,
                ListView_GetColumnWidth(table, column))
          << row << ", " << column;
  }
  EXPECT_TRUE(log.dialogs.empty());
}

// During a long run the progress dialog's second button opens the window of the passes,
// which shows the run going on; Ctrl+Shift+H in the dialog brings it back once closed.
TEST_F(Win32Passes, OpensFromTheProgressDialogDuringARun) {
  const TSlowComputations slow;
  static TForm1* calculator;
  static std::string statusWhenOpened, commandCaption, barName;
  static bool back;
  calculator = form.get();
  statusWhenOpened.clear(), commandCaption.clear();
  back = false;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
    const auto progress = gui::VisibleProgress();
    if (!progress) return;
    KillTimer(nullptr, timer);
    HWND dialog = GetParent(FindWindowExW(nullptr, nullptr, L"#32770", nullptr));
    for (HWND window = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); window != nullptr;
         window = FindWindowExW(nullptr, window, L"#32770", nullptr))
      if (FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr) != nullptr) dialog = window;
    HWND cancel = FindWindowExW(dialog, nullptr, L"Button", nullptr);
    HWND command = FindWindowExW(dialog, cancel, L"Button", nullptr);
    commandCaption = WindowText(command);
    barName = AccessibleName(FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr));
    SendMessageW(command, BM_CLICK, 0, 0);
    TForm2* passes = calculator->PassesForm();
    if (passes == nullptr) return;
    statusWhenOpened = passes->Label1->Caption();
    gui::SaveScreenshot(*calculator, "win32-progress-and-passes");
    passes->Close();
    // Ctrl+Shift+H in the dialog, through the run's own message loop; then, a moment later,
    // the window is back, and the run is cancelled.
    static BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    std::copy(keys, keys + 256, held);
    held[VK_CONTROL] = held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    static HWND cancelButton;
    cancelButton = cancel;
    PostMessageW(cancel, WM_KEYDOWN, 'H', 1);
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR later, DWORD) {
      KillTimer(nullptr, later);
      SetKeyboardState(keys);
      back = calculator->PassesForm()->Visible();
      SendMessageW(cancelButton, BM_CLICK, 0, 0);
    });
  });
  Compute("0", "1000000", "1e-12", 1);
  EXPECT_EQ(commandCaption, "Ход вычисления…");
  EXPECT_EQ(barName, "Ход вычисления") << "the progress bar's name";
  EXPECT_NE(statusWhenOpened.find("идёт проход"), std::string::npos) << statusWhenOpened;
  EXPECT_TRUE(back) << "Ctrl+Shift+H in the dialog";
  ASSERT_NE(form->PassesForm(), nullptr);
  const std::string status = form->PassesForm()->Label1->Caption();
  EXPECT_TRUE(status.find("вычисление отменено") != std::string::npos ||
              status.find("Заданная точность недостижима") != std::string::npos)
      << status;
}

// Resized, the window is painted whole again: "Копировать" shows its caption, and the plots
// leave no pieces of their old picture (saved for people to look at).
TEST_F(Win32Passes, ResizedItRepaintsWhole) {
  Compute("0", "1", "0.001", 1);
  PressShortCut(*form->Edit1);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  HWND window = Hwnd(*passes);
  RECT start;
  GetWindowRect(window, &start);
  for (const int grow : {120, -60, 200}) {
    SetWindowPos(window, nullptr, 0, 0, start.right - start.left + grow,
                 start.bottom - start.top - grow / 2, SWP_NOMOVE | SWP_NOZORDER);
    gui::Wait(40);
  }
  RECT button;
  GetWindowRect(Hwnd(*passes->Button1), &button);
  HDC screen = GetDC(nullptr);
  int ink = 0;
  for (int x = button.left + 4; x < button.right - 4; ++x)
    ink += GetPixel(screen, x, (button.top + button.bottom) / 2) != GetSysColor(COLOR_BTNFACE);
  ReleaseDC(nullptr, screen);
  EXPECT_GT(ink, 10) << "\"Копировать\" not painted";
  gui::SaveScreenshot(*passes, "win32-passes-resized");
}

// After "Вычислить" the result field tells screen readers of its change as a live region, the
// focus staying on the button.
TEST_F(Win32Passes, TheResultIsAnnounced) {
  static std::vector<HWND> changed;
  changed.clear();
  HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
        changed.push_back(window);
      },
      0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  Compute("1", "2", "0.01", 0);
  gui::Wait(50);
  UnhookWinEvent(hook);
  EXPECT_EQ(form->Edit4->Text(), "1.490250");
  EXPECT_NE(std::find(changed.begin(), changed.end(), Hwnd(*form->Edit4)), changed.end());
}

// Opened after a computation: wholly on the screen's work area, and beside the calculator,
// covering none of it, where the screen has room (at 96 dpi on 1280 × 1024); the whole screen
// is saved for people to look at.
TEST_F(Win32Passes, BesideTheCalculatorWhollyOnTheScreen) {
  Compute("0", "1", "0.001", 1);
  PressShortCut(*form->Edit1);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  gui::Wait(200);
  RECT window, calculator, overlap;
  GetWindowRect(Hwnd(*passes), &window);
  GetWindowRect(Hwnd(*form), &calculator);
  const RECT work = WorkAreaOf(Hwnd(*passes));
  EXPECT_TRUE(window.left >= work.left && window.top >= work.top && window.right <= work.right &&
              window.bottom <= work.bottom);
  if (DpiOf(Hwnd(*form)) == 96 && work.right - work.left >= 1280) {
    EXPECT_FALSE(IntersectRect(&overlap, &window, &calculator));
  }
  EXPECT_TRUE(passes->ListView1->RowStressed(8));
  gui::SaveScreenshot(
      *passes, "win32-passes-beside-calculator-" + std::to_string(DpiOf(Hwnd(*form))) + "dpi");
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
  std::vector<RecordingCanvas::Call> rects;
  {
    TGdiCanvas gdi(dc, SIZE{400, 300}, 96, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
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

// Passes of 127 and 255 rectangles drawn by GDI: their fill shows, not their outlines.
TEST(Win32PassPlots, NarrowRectanglesShowTheirFill) {
  TPassLog log;
  LoggedRectangleIntegral(log, IntegrandCos, 0, 1, 1e-7);
  const TPassRecord record = log.Snapshot();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int row : {6, 7}) {
    SCOPED_TRACE(record.rows[row].terms);
    std::vector<RecordingCanvas::Call> rects;
    {
      TGdiCanvas gdi(dc, SIZE{400, 300}, 96, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
      RecordingCanvas canvas(gdi);
      DrawRectangles(canvas, record, row, ".");
      rects = canvas.Filled(RecordingCanvas::Kind::Rectangle, TColor::Highlight);
    }
    ASSERT_EQ(static_cast<std::int64_t>(rects.size()), record.rows[row].terms);
    const auto [fill, all] = FillAcross(
        rects, [&](int x, int y) { return GetPixel(dc, x, y) == GetSysColor(COLOR_HIGHLIGHT); });
    EXPECT_GT(fill, all * 9 / 10) << fill << " of " << all;
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// Esc closes the window; the table has a name for screen readers; a shorter status leaves no
// trace of the longer one before it.
TEST_F(Win32Passes, EscClosesTheTableIsNamedTheStatusRepaintsWhole) {
  PressShortCut(*form->Edit1);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_EQ(WindowText(Hwnd(*passes->ListView1)), "Проходы");
  EXPECT_EQ(GetWindow(Hwnd(*passes), GW_OWNER), nullptr) << "kept in front of the calculator";
  // A shorter status, with everything painted before it.
  TLabel& status = *passes->Label1;
  status.SetCaption("f(x)=cos(x) от 0 до 1, точность 0.001:\nЗаданная точность недостижима");
  RECT before;
  GetWindowRect(Hwnd(status), &before);
  UpdateWindow(Hwnd(*passes));
  ValidateRect(Hwnd(*passes), nullptr);
  status.SetCaption("f(x)=x от 1 до 1, точность 0.001:");
  RECT after;
  GetWindowRect(Hwnd(status), &after);
  // The summary wraps to the window's width: shorter, it takes fewer lines.
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_LT(after.bottom - after.top, before.bottom - before.top);
  // Where the longer text stood, the form's background waits to be painted again.
  RECT stale{before.left, after.bottom, before.right, before.bottom};
  MapWindowPoints(nullptr, Hwnd(*passes), reinterpret_cast<POINT*>(&stale), 2);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(Hwnd(*passes), &update, FALSE));
  EXPECT_LE(update.left, stale.left);
  EXPECT_GE(update.right, stale.right);
  EXPECT_LE(update.top, stale.top);
  EXPECT_GE(update.bottom, stale.bottom);
  // A longer one: the label repaints whole, not only where its old text ended.
  UpdateWindow(Hwnd(*passes));
  status.SetCaption("f(x)=cos(x) от 0 до 1, точность 0.001:\nЗаданная точность недостижима");
  RECT label{}, labelUpdate{};
  GetClientRect(Hwnd(status), &label);
  ASSERT_TRUE(GetUpdateRect(Hwnd(status), &labelUpdate, FALSE));
  EXPECT_TRUE(EqualRect(&label, &labelUpdate));
  gui::Wait(20);

  // A plot's picture, as drawn, on the clipboard.
  passes->PaintBox2->CopyPicture();
  RECT plot;
  GetClientRect(Hwnd(*passes->PaintBox2), &plot);
  EXPECT_EQ(ClipboardPictureSize(), (TSize{plot.right, plot.bottom}));

  SetFocus(Hwnd(*passes->ListView1));
  MSG escape{Hwnd(*passes->ListView1), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(PreTranslate(escape));
  EXPECT_FALSE(passes->Visible());
  EXPECT_TRUE(gui::Visible(*form));
}

}  // namespace
