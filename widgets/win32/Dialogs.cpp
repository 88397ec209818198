#include <algorithm>
#include <vector>

#include "widgets/Accessibility.h"
#include "widgets/Backend.h"
#include "widgets/Clipboard.h"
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

// `text` broken into lines no wider than `width` in the DC's font: after a space where a line
// has one, else inside the word. The lines are the box's own, so the edit control that
// shows them needs no wrapping of its own (Wine's takes minutes over a word of 40,000
// characters). Each call measures at most as many characters as the width has pixels.
struct TWrapped {
  std::wstring text;  // lines ended by CR LF, as a multi-line edit wants them
  int lines = 0;
  int widest = 0;  // pixels
};
TWrapped Wrap(HDC dc, std::wstring_view text, int width) {
  TWrapped wrapped;
  const auto addLine = [&](std::wstring_view line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &size);
    wrapped.widest = std::max<int>(wrapped.widest, size.cx);
    if (wrapped.lines++ > 0) wrapped.text += L"\r\n";
    wrapped.text += line;
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(L'\n', start), text.size());
    std::wstring_view rest = text.substr(start, end - start);
    if (!rest.empty() && rest.back() == L'\r') rest.remove_suffix(1);
    do {
      const std::wstring_view probe = rest.substr(0, static_cast<std::size_t>(width) + 1);
      int fit = 0;
      SIZE size{};
      GetTextExtentExPointW(dc, probe.data(), static_cast<int>(probe.size()), width, &fit, nullptr,
                            &size);
      std::size_t take = std::max<std::size_t>(static_cast<std::size_t>(fit), 1);
      if (take < rest.size()) {
        const std::size_t space = rest.substr(0, take).find_last_of(L' ');
        if (space != std::wstring_view::npos && space > 0) take = space + 1;
      } else {
        take = rest.size();
      }
      addLine(rest.substr(0, take));  // a space that ends a line stays on it
      rest.remove_prefix(take);
    } while (!rest.empty());
    start = end + 1;
  }
  return wrapped;
}

// What Ctrl+C copies from the box, as the system's message box has it.
std::string BoxText(HWND dialog) {
  const auto* state = reinterpret_cast<TMessageDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  const std::string rule(27, '-');
  return rule + "\n" + state->dialog.caption + "\n" + rule + "\n" + state->dialog.text + "\n" +
         rule + "\nOK\n" + rule + "\n";
}

// The scrolling the keys ask of the text, -1 for none.
int ScrollOfKey(WPARAM key, bool ctrl) {
  switch (key) {
    case VK_UP:
      return SB_LINEUP;
    case VK_DOWN:
      return SB_LINEDOWN;
    case VK_PRIOR:
      return SB_PAGEUP;
    case VK_NEXT:
      return SB_PAGEDOWN;
    case VK_HOME:
      return ctrl ? SB_TOP : -1;
    case VK_END:
      return ctrl ? SB_BOTTOM : -1;
    default:
      return -1;
  }
}

// The box's text and button alike: Ctrl+C and Ctrl+Insert copy the caption, the text and the
// button as the system's message box does (a selection made in the text copies just that);
// the keys that scroll and the wheel scroll the text wherever the focus is.
LRESULT CALLBACK KeysOfTheBox(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                              UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  HWND dialog = GetParent(control);
  HWND text = GetDlgItem(dialog, kTextId);
  const bool isText = control == text;
  switch (message) {
    case WM_GETDLGCODE:
      if (!isText) return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTARROWS;
      break;
    case WM_KEYDOWN: {
      const bool ctrl = GetKeyState(VK_CONTROL) < 0;
      if (ctrl && (wParam == 'C' || wParam == VK_INSERT)) {
        DWORD from = 0, to = 0;
        SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        if (isText && from != to) break;
        SetClipboardText(BoxText(dialog));
        return 0;
      }
      const int scroll = isText ? -1 : ScrollOfKey(wParam, ctrl);
      if (scroll < 0) break;
      SendMessageW(text, WM_VSCROLL, MAKEWPARAM(scroll, 0), 0);
      return 0;
    }
    case WM_CHAR:
      if (wParam == 3 && !isText) return 0;  // Ctrl+C, copied above
      break;
    case WM_MOUSEWHEEL:
      if (!isText) return SendMessageW(text, message, wParam, lParam);
      break;
    default:
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

// The text: read-only and selectable on the dialog's background, with a scroll bar when the
// screen cannot hold all of it.
// Created at its size, before the text comes: an edit control of no width would first break
// the text into a line per character (seconds for 40,000 of them).
HWND CreateText(HWND window, HFONT font, const std::wstring& text, bool scrolls, SIZE size) {
  HWND control = CreateWindowExW(
      0, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | (scrolls ? WS_VSCROLL : 0),
      0, 0, size.cx, size.cy, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)),
      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(control, text.c_str());
  SetWindowSubclass(control, KeysOfTheBox, 1, 0);
  return control;
}

// Lays the dialog out around its text: the text wraps (inside long words too) only where the
// screen's width asks it to, the dialog is never larger than its work area, and a text taller
// than that scrolls.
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

  const int scrollBar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
  const int widest = std::max(Scaled(100, dpi), static_cast<int>((work.right - work.left) * 3 / 4) -
                                                    chromeWidth - margin - textLeft - scrollBar);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, state.font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const TWrapped wrapped = Wrap(dc, Widen(state.dialog.text), widest);
  SelectObject(dc, old);
  ReleaseDC(window, dc);

  const int lineHeight = std::max<int>(metrics.tmHeight, 1);
  const int tallest = (work.bottom - work.top) - chromeHeight - 3 * margin - button.cy;
  const bool scrolls = wrapped.lines * lineHeight > tallest;
  const int width = wrapped.widest + 2;  // the edit control's caret and rounding
  const SIZE textSize{
      scrolls ? width + scrollBar : width,
      scrolls ? std::max(tallest / lineHeight, 1) * lineHeight : wrapped.lines * lineHeight};
  HWND edit = GetDlgItem(window, kTextId);
  if (edit != nullptr) DestroyWindow(edit);
  edit = CreateText(window, state.font, wrapped.text, scrolls, textSize);
  const int bodyHeight = std::max<int>(textSize.cy, iconSide);

  const int clientWidth = std::max<int>({textLeft + textSize.cx + margin, button.cx + 2 * margin,
                                         CaptionWidth(state.dialog.caption, dpi) - chromeWidth});
  const int clientHeight = 3 * margin + bodyHeight + button.cy;
  if (icon != nullptr)
    SetWindowPos(icon, nullptr, margin, margin, iconSide, iconSide, SWP_NOZORDER);
  SetWindowPos(edit, nullptr, textLeft, margin + (bodyHeight - textSize.cy) / 2,
               scrolls ? textSize.cx : clientWidth - textLeft - margin, textSize.cy, SWP_NOZORDER);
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
        HWND ok = CreateWindowExW(
            0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
            window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
        SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        SetWindowSubclass(ok, KeysOfTheBox, 1, 0);
        if (state.dialog.icon == TDialogIcon::Error) {
          HWND icon = CreateWindowExW(
              0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 0, 0, window,
              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIconId)), instance, nullptr);
          const int side = GetSystemMetricsForDpi(SM_CXICON, DpiOf(window));
          state.icon =
              static_cast<HICON>(LoadImageW(nullptr, IDI_ERROR, IMAGE_ICON, side, side, LR_SHARED));
          SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(state.icon), 0);
          SetAccessibleName(icon, DialogIconName(state.dialog.icon));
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
