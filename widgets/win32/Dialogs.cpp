#include <algorithm>
#include <vector>

#include "widgets/Backend.h"
#include "widgets/win32/Win32.h"

namespace {

// The id the system's message box gives its text; ours does the same.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

struct TMessageDialog {
  const TDialog& dialog;
  HFONT font = nullptr;
  HICON icon = nullptr;  // shared with the system: not to be destroyed
};

int Scaled(int pixels, UINT dpi) {
  return MulDiv(pixels, static_cast<int>(dpi), 96);
}

// The width the title bar needs to show `caption` whole, whatever buttons a window manager
// draws beside it.
int CaptionWidth(std::string_view caption, UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  const SIZE text = TextExtent(font, caption);
  DeleteObject(font);
  // Under Wine the window manager draws the title bar, often taller than the system's own.
  return WidthForCaption(text.cx,
                         std::max(GetSystemMetricsForDpi(SM_CYCAPTION, dpi), Scaled(24, dpi)));
}

// Lays the dialog out around its text: the text wraps (inside long words too) only where the
// screen's width asks it to, and the dialog is never wider than its work area.
void Arrange(HWND window, TMessageDialog& state) {
  const UINT dpi = DpiOf(window);
  HWND owner = GetWindow(window, GW_OWNER);
  const RECT work = WorkAreaOf(owner != nullptr ? owner : window);
  const int margin = Scaled(12, dpi);
  const SIZE button{Scaled(75, dpi), Scaled(23, dpi)};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  RECT chrome{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&chrome, style, FALSE, exStyle, dpi);
  const int chromeWidth = chrome.right - chrome.left;
  const int chromeHeight = chrome.bottom - chrome.top;

  HWND icon = GetDlgItem(window, kIconId);
  const int iconSide = icon != nullptr ? GetSystemMetricsForDpi(SM_CXICON, dpi) : 0;
  const int textLeft = icon != nullptr ? 2 * margin + iconSide : margin;

  const std::wstring text = Widen(state.dialog.text);
  const int widest = std::max(Scaled(100, dpi), static_cast<int>((work.right - work.left) * 3 / 4) -
                                                    chromeWidth - margin - textLeft);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, state.font);
  RECT bounds{0, 0, widest, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  const int tallest = (work.bottom - work.top) - chromeHeight - 3 * margin - button.cy;
  const SIZE textSize{std::min<LONG>(bounds.right, widest), std::min<LONG>(bounds.bottom, tallest)};
  const int bodyHeight = std::max<int>(textSize.cy, iconSide);

  const int clientWidth = std::max<int>({textLeft + textSize.cx + margin, button.cx + 2 * margin,
                                         CaptionWidth(state.dialog.caption, dpi) - chromeWidth});
  const int clientHeight = 3 * margin + bodyHeight + button.cy;
  if (icon != nullptr)
    SetWindowPos(icon, nullptr, margin, margin, iconSide, iconSide, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(window, kTextId), nullptr, textLeft,
               margin + (bodyHeight - textSize.cy) / 2, clientWidth - textLeft - margin,
               textSize.cy, SWP_NOZORDER);
  SetWindowPos(GetDlgItem(window, IDOK), nullptr, (clientWidth - button.cx) / 2,
               2 * margin + bodyHeight, button.cx, button.cy, SWP_NOZORDER);
  const SIZE outer{std::min<LONG>(clientWidth + chromeWidth, work.right - work.left),
                   std::min<LONG>(clientHeight + chromeHeight, work.bottom - work.top)};
  const TRect place = CentredOnto(outer, work);
  SetWindowPos(window, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER);
}

INT_PTR CALLBACK MessageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    switch (message) {
      case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<TMessageDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        SetWindowText(window, state.dialog.caption);
        state.font = CreateFormFont(L"MS Sans Serif", Scaled(11, DpiOf(window)));
        HINSTANCE instance = GetModuleHandleW(nullptr);
        HWND text = CreateWindowExW(
            0, L"STATIC", Widen(state.dialog.text).c_str(),
            WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, 0, 0, 0, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), instance, nullptr);
        HWND ok = CreateWindowExW(
            0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
            window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
        for (HWND child : {text, ok})
          SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        if (state.dialog.icon == TDialogIcon::Error) {
          HWND icon = CreateWindowExW(
              0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0, 0, window,
              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIconId)), instance, nullptr);
          const int side = GetSystemMetricsForDpi(SM_CXICON, DpiOf(window));
          state.icon =
              static_cast<HICON>(LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, side, side, LR_SHARED));
          SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(state.icon), 0);
        }
        Arrange(window, state);
        SetFocus(ok);
        return FALSE;
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
          EndDialog(window, IDOK);
          return TRUE;
        }
        return FALSE;
      case WM_DESTROY: {
        auto* state = reinterpret_cast<TMessageDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        if (state != nullptr && state->font != nullptr) DeleteObject(state->font);
        return FALSE;
      }
      default:
        return FALSE;
    }
  } catch (...) {
    // Nothing to report it with from inside a dialog; close it instead of crossing the system.
    EndDialog(window, IDABORT);
    return TRUE;
  }
}

// An empty dialog template: a title bar with only the close button, no controls yet.
std::vector<DWORD> MessageTemplate() {
  std::vector<DWORD> buffer(8, 0);  // DLGTEMPLATE, then empty menu, class and title
  auto* header = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
  header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  return buffer;
}

}  // namespace

// Both the message dialog and the error box: the system's message box would read its button
// in the system's language and, under Wine, grow past the screen with a long word.
void ShowNativeDialog(const TDialog& dialog) {
  HWND owner = DialogOwner();
  if (dialog.icon == TDialogIcon::Error) MessageBeep(MB_ICONHAND);
  TMessageDialog state{dialog};
  const std::vector<DWORD> layout = MessageTemplate();
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                          reinterpret_cast<const DLGTEMPLATE*>(layout.data()), owner,
                          MessageProcedure, reinterpret_cast<LPARAM>(&state));
}
