// What only the Win32 backend can check: the controls' windows, their places, font, tab order
// and names, dpi scaling, the real dialogs, and the window kept on the screen.
#include <gtest/gtest.h>

#include <memory>

#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "widgets/Clipboard.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/TLabel.h"
#include "widgets/win32/Win32.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

namespace {

RECT ClientPlace(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

class Win32Window : public testing::Test {
 protected:
  Win32Window() : form(std::make_unique<TForm1>()) {
    form->Show();
    gui::Wait(20);
  }

  DialogLog log;
  std::unique_ptr<TForm1> form;
};

struct PlaceRow {
  const char* name;
  int left, top, width, height;
};

}  // namespace

TEST_F(Win32Window, ControlsStandAtTheirLayoutPlaces) {
  const PlaceRow rows[] = {
      {"RadioGroup1", 96, 56, 169, 121}, {"RadioGroup2", 447, 56, 177, 113},
      {"Edit1", 224, 200, 65, 21},       {"Edit4", 224, 392, 265, 21},
      {"Button1", 472, 200, 121, 41},    {"Button3", 472, 312, 121, 41},
  };
  for (const PlaceRow& row : rows) {
    SCOPED_TRACE(row.name);
    const RECT place = ClientPlace(Hwnd(*form->FindComponent(row.name)));
    EXPECT_EQ(place.left, row.left);
    EXPECT_EQ(place.top, row.top);
    EXPECT_EQ(place.right - place.left, row.width);
    EXPECT_EQ(place.bottom - place.top, row.height);
  }
  // Labels keep their place and fit their text whole.
  for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4}) {
    const RECT place = ClientPlace(Hwnd(*label));
    const SIZE text = TextExtent(FormFont(*form), label->Caption());
    EXPECT_EQ(place.left, 104) << label->Name();
    EXPECT_GE(place.right - place.left, text.cx) << label->Name();
    // Also as drawn, with whatever face stands in for a missing glyph.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SelectObject(dc, FormFont(*form));
    RECT all{0, 0, 400, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const std::wstring caption = Widen(label->Caption());
    DrawTextW(dc, caption.c_str(), -1, &all, DT_SINGLELINE | DT_NOPREFIX);
    int ink = 0;
    for (int x = 0; x < 400; ++x)
      for (int y = 0; y < 40; ++y)
        if (GetPixel(dc, x, y) != RGB(255, 255, 255)) ink = x + 1;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_GE(place.right - place.left, ink) << label->Name() << ": its last letter cut";
  }
  // The items of a group: one column inside the frame, in order.
  const RECT frame = ClientPlace(Hwnd(*form->RadioGroup1));
  for (int i = 0; i < form->RadioGroup1->ItemCount(); ++i) {
    const RECT item = ClientPlace(ItemHwnd(*form->RadioGroup1, i));
    EXPECT_GT(item.left, frame.left);
    EXPECT_LT(item.bottom, frame.bottom);
    if (i > 0) {
      EXPECT_GE(item.top, ClientPlace(ItemHwnd(*form->RadioGroup1, i - 1)).bottom);
    }
  }
}

TEST_F(Win32Window, CaptionPlaceOuterSizeAndFrame) {
  EXPECT_EQ(WindowText(Hwnd(*form)), "Вычисление интеграла");
  RECT outer;
  GetWindowRect(Hwnd(*form), &outer);
  EXPECT_EQ(outer.left, 177);
  EXPECT_EQ(outer.top, 261);
  EXPECT_EQ(outer.right - outer.left, 696);
  EXPECT_EQ(outer.bottom - outer.top, 480);
  const LONG_PTR style = GetWindowLongPtrW(Hwnd(*form), GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME) << "an ordinary resizable frame";
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

// "MS Sans Serif" 8 pt, with a character set that has the Cyrillic letters in any locale.
TEST_F(Win32Window, TheFontIsMsSansSerifOf8Points) {
  for (HWND window : {Hwnd(*form), Hwnd(*form->Edit1), Hwnd(*form->Label1), Hwnd(*form->Button1),
                      ItemHwnd(*form->RadioGroup2, 0)}) {
    auto* font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    EXPECT_STREQ(description.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(description.lfHeight, -11);
    EXPECT_EQ(description.lfCharSet, RUSSIAN_CHARSET);
  }
}

// Tab follows the layout's order, a group counting once; a screen reader names each field
// after the label just before it.
TEST_F(Win32Window, TabOrderAndFieldNames) {
  const std::pair<HWND, const char*> fields[] = {
      {Hwnd(*form->Edit1), "Нижний пердел"},
      {Hwnd(*form->Edit2), "Верхний предел"},
      {Hwnd(*form->Edit3), "Точность рассчета"},
      {Hwnd(*form->Edit4), "Интеграл равен"},
  };
  for (const auto& [field, name] : fields) {
    HWND before = GetWindow(field, GW_HWNDPREV);
    ASSERT_NE(before, nullptr) << name;
    EXPECT_EQ(WindowText(before), name);
  }
  const HWND chain[] = {ItemHwnd(*form->RadioGroup1, 0),
                        ItemHwnd(*form->RadioGroup2, 0),
                        Hwnd(*form->Edit1),
                        Hwnd(*form->Edit2),
                        Hwnd(*form->Edit3),
                        Hwnd(*form->Edit4),
                        Hwnd(*form->Button1),
                        Hwnd(*form->Button2),
                        Hwnd(*form->Button3),
                        ItemHwnd(*form->RadioGroup1, 0)};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
    EXPECT_EQ(GetNextDlgTabItem(Hwnd(*form), chain[i], FALSE), chain[i + 1])
        << WindowText(chain[i]);
  // The focus starts at the first stop, and comes back to where it was with the window.
  EXPECT_EQ(GetFocus(), chain[0]);
  SetFocus(Hwnd(*form->Edit3));
  SendMessageW(Hwnd(*form), WM_ACTIVATE, WA_INACTIVE, 0);
  SetFocus(nullptr);
  SendMessageW(Hwnd(*form), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), Hwnd(*form->Edit3));
  // No button is the window's default.
  for (TButton* button : {form->Button1, form->Button2, form->Button3})
    EXPECT_EQ(GetWindowLongPtrW(Hwnd(*button), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
}

// A move to a monitor of twice the resolution doubles every place and size and the font.
TEST_F(Win32Window, ScalesWithTheMonitorsDpi) {
  RECT suggested{177, 261, 177 + 2 * 696, 261 + 2 * 480};
  SendMessageW(Hwnd(*form), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  const RECT button = ClientPlace(Hwnd(*form->Button1));
  EXPECT_EQ(button.left, 2 * 472);
  EXPECT_EQ(button.top, 2 * 200);
  EXPECT_EQ(button.right - button.left, 2 * 121);
  LOGFONTW font{};
  GetObjectW(FormFont(*form), sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -22);
  EXPECT_EQ(form->OuterSize(), (TSize{2 * 696, 2 * 480}));
}

namespace {

struct RealDialogRow {
  const char* what;
  std::function<void()> show;
  std::string text;
  bool errorIcon;
};

// Reads the real dialog from inside its own loop, checks it, and presses its button.
void ExpectRealDialog(const RealDialogRow& row, HWND owner) {
  gui::WatchForStrayDialogs(false);
  bool seen = false;
  RECT last{};
  int still = 0;
  const gui::TTicker reader(10, [&] {
    const std::optional<gui::TDialogView> shown = gui::ActiveDialog();
    if (!shown) return false;
    // A window manager may still be placing the box when it first shows: judge the place it
    // comes to rest at.
    RECT now;
    GetWindowRect(GetActiveWindow(), &now);
    still = EqualRect(&now, &last) ? still + 1 : 0;
    last = now;
    if (still < 3) return false;
    seen = true;
    EXPECT_EQ(shown->caption, TApplication::Title());
    EXPECT_TRUE(shown->text == row.text) << shown->text.substr(0, 80);
    EXPECT_EQ(shown->errorIcon, row.errorIcon);
    EXPECT_EQ(shown->buttons, std::vector<std::string>{"OK"});
    HWND dialog = GetActiveWindow();
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner) << "the dialog belongs to its window";
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << "it cannot be lost";
    RECT frame;
    GetWindowRect(dialog, &frame);
    const RECT work = WorkAreaOf(dialog);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right) << "wider than the screen";
    EXPECT_LE(frame.bottom, work.bottom) << "taller than the screen";
    if (!row.errorIcon) {
      // Centred on the screen, by its frame. A window manager that places dialogs itself
      // (openbox centres them on their owner when it maps them before our place arrives) has
      // the last word under Wine; Windows has none.
      RECT ownerFrame;
      GetWindowRect(owner, &ownerFrame);
      const auto centredOn = [&](const RECT& area) {
        return std::abs((frame.left + frame.right) - (area.left + area.right)) <= 2 &&
               std::abs((frame.top + frame.bottom) - (area.top + area.bottom)) <= 2;
      };
      EXPECT_TRUE(centredOn(work) || centredOn(ownerFrame))
          << "frame " << frame.left << "," << frame.top << " " << frame.right << ","
          << frame.bottom;
    }
    gui::DismissDialog();
    return true;
  });
  row.show();
  gui::WatchForStrayDialogs(true);
  EXPECT_TRUE(seen) << row.what;
}

}  // namespace

// Without a hook the real dialogs appear: the message dialog (no icon, "OK") and the system's
// error box, each owned by the window, each within the screen however long its text.
TEST_F(Win32Window, RealDialogs) {
  SetDialogHook(nullptr);
  SetForegroundWindow(Hwnd(*form));
  const std::string longText =
      "'" + std::string(500, '9') + "x' is not a valid floating point value.";
  const RealDialogRow rows[] = {
      {"message", [] { ShowMessage("метод не выбран"); }, "метод не выбран", false},
      {"error", [] { TApplication::ShowException("Floating point overflow"); },
       "Floating point overflow.", true},
      {"long message", [&] { ShowMessage(longText); }, longText, false},
      {"long error", [&] { TApplication::ShowException(longText); }, longText, true},
  };
  for (const RealDialogRow& row : rows) {
    SCOPED_TRACE(row.what);
    ExpectRealDialog(row, Hwnd(*form));
  }
}

// The message dialog is at least as wide as its caption needs.
TEST(Win32Dialog, AtLeastAsWideAsItsCaption) {
  gui::WatchForStrayDialogs(false);
  const TDialogHook outer = SetDialogHook(nullptr);
  LONG width = 0;
  const gui::TTicker reader(10, [&] {
    if (!gui::ActiveDialog()) return false;
    RECT frame;
    GetWindowRect(GetActiveWindow(), &frame);
    width = frame.right - frame.left;
    gui::DismissDialog();
    return true;
  });
  ShowDialog({"A caption far longer than the message it belongs to", "x", TDialogIcon::None});
  SetDialogHook(outer);
  gui::WatchForStrayDialogs(true);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  const SIZE caption = TextExtent(font, "A caption far longer than the message it belongs to");
  DeleteObject(font);
  EXPECT_GT(width, caption.cx);
}

namespace {

// A key pressed in the dialog as its own loop would take it, Ctrl held or not.
void PressInDialog(HWND dialog, UINT key, bool ctrl) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = ctrl ? 0x80 : 0;
  SetKeyboardState(keys);
  MSG down{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
  if (!IsDialogMessageW(dialog, &down)) {
    TranslateMessage(&down);
    DispatchMessageW(&down);
  }
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  gui::Wait(1);  // the characters the keys made
}

// Whether the text's last line is in view.
bool ShowsTheEnd(HWND text) {
  RECT client;
  GetClientRect(text, &client);
  HDC dc = GetDC(text);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  const LRESULT first = SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0);
  const LRESULT lines = SendMessageW(text, EM_GETLINECOUNT, 0, 0);
  return lines > 0 && first + (client.bottom - client.top) / metrics.tmHeight >= lines;
}

}  // namespace

// A conversion error of 40,000 characters: the box fits the work area, its text scrolls to the
// end by keys and wheel whichever control has the focus, and Ctrl+C or Ctrl+Insert copy the
// caption and the whole text, full stop included.
TEST(Win32Dialog, ALongErrorScrollsToItsEndAndCopies) {
  gui::WatchForStrayDialogs(false);
  const TDialogHook outer = SetDialogHook(nullptr);
  const std::string text =
      "'" + std::string(39999, '1') + "x' is not a valid floating point value.";
  bool seen = false;
  const gui::TTicker reader(10, [&] {
    if (!gui::ActiveDialog()) return false;
    seen = true;
    HWND dialog = GetActiveWindow();
    HWND shown = GetDlgItem(dialog, 0xFFFF);
    RECT frame;
    GetWindowRect(dialog, &frame);
    const RECT work = WorkAreaOf(dialog);
    EXPECT_TRUE(frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
                frame.bottom <= work.bottom)
        << "larger than the work area";
    EXPECT_FALSE(ShowsTheEnd(shown)) << "the test needs a text taller than the screen";
    PressInDialog(dialog, VK_END, true);
    EXPECT_TRUE(ShowsTheEnd(shown)) << "Ctrl+End";
    PressInDialog(dialog, VK_HOME, true);
    EXPECT_EQ(SendMessageW(shown, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "Ctrl+Home";
    PressInDialog(dialog, VK_NEXT, false);
    EXPECT_GT(SendMessageW(shown, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "PgDn";
    PressInDialog(dialog, VK_HOME, true);
    SendMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_GT(SendMessageW(shown, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the wheel";
    const std::string rule(27, '-');
    const std::string copied = rule + "\n" + TApplication::Title() + "\n" + rule + "\n" + text +
                               "\n" + rule + "\nOK\n" + rule + "\n";
    for (const UINT key : {UINT{'C'}, UINT{VK_INSERT}}) {
      SetClipboardText("");
      PressInDialog(dialog, key, true);
      EXPECT_TRUE(ClipboardText() == copied) << key << ": " << ClipboardText().substr(0, 80);
    }
    gui::DismissDialog();
    return true;
  });
  TApplication::ShowException(text.substr(0, text.size() - 1));
  SetDialogHook(outer);
  gui::WatchForStrayDialogs(true);
  EXPECT_TRUE(seen);
}

// The window of the passes on Win32: its shortcut from any field, an ordinary window of its own
// (kept in front of none), the system's list view with the passes, a pass picked, the table
// copied.
TEST_F(Win32Window, ThePassesWindowFromItsShortcut) {
  SetDecimalSeparator(".");
  gui::Type(*form->Edit1, "1");
  gui::Type(*form->Edit2, "2");
  gui::Type(*form->Edit3, "0.01");
  gui::Choose(*form->RadioGroup1, 0);
  gui::Choose(*form->RadioGroup2, 0);
  gui::Click(*form->Button1);
  ASSERT_EQ(form->Edit4->Text(), "1.490250");

  // Ctrl+Shift+H with the focus in a field.
  SetFocus(Hwnd(*form->Edit2));
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  MSG press{Hwnd(*form->Edit2), WM_KEYDOWN, 'H', 1, 0, {}};
  EXPECT_TRUE(PreTranslate(press));
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_TRUE(passes->Visible());
  EXPECT_EQ(GetWindow(Hwnd(*passes), GW_OWNER), nullptr);

  TListView& table = *passes->ListView1;
  ASSERT_EQ(table.RowCount(), 8);
  EXPECT_EQ(table.Cell(2, 3), "1.203125");
  for (int row = 0; row < 8; ++row) EXPECT_EQ(table.RowStressed(row), row == 7) << row;
  EXPECT_EQ(table.ItemIndex(), 7);
  // A row chosen as a person would (the list view tells the form): its rectangles are drawn.
  ListView_SetItemState(Hwnd(table), 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(passes->ChosenRow(), 2);
  EXPECT_NE(passes->PaintBox1->AccessibleDescription().find("прямоугольники прохода 3: 7"),
            std::string::npos)
      << passes->PaintBox1->AccessibleDescription();
  gui::Click(*passes->Button1);
  const std::string copied = ClipboardText();
  // The summary first, then the header.
  EXPECT_EQ(copied.substr(0, copied.find('\n')), "f(x)=x от 1 до 2, точность 0.01:");
  EXPECT_NE(copied.find("\nПроход k\tШаг h\tСлагаемых\tСумма S_k\tИзменение S_k - S_(k-1)\t"
                        "Ошибка S_k - I\tТрапеции T_k\tОшибка T_k - I\tИтог\n"),
            std::string::npos)
      << copied;
  // Closing it ends nothing.
  passes->Close();
  EXPECT_FALSE(passes->Visible());
  EXPECT_TRUE(gui::Visible(*form));
  EXPECT_TRUE(log.dialogs.empty());
  ReadFormatSettings();
}
