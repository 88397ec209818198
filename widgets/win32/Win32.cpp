/*
 * Does the Win32 work that widgets share: converts text between UTF-8 and UTF-16, creates fonts
 * and child controls, routes keys, and finds monitors, scales and dialog owners. Callers pass
 * UTF-8, which is widened for the system call and narrowed on the way back. A new control takes
 * its font from the form by WM_GETFONT, so the form needs its font before its children are made.
 * PreTranslate tries Enter on a button, then menu shortcuts, then dialog keys; a message it
 * returns true for must not be dispatched again.
 */
#include "widgets/win32/Win32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "widgets/Backend.h"

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  // The first call counts, the second fills. The length is passed on, so `text` needs no
  // terminator and none is counted. The empty text has left early because a length of 0 is an
  // error to the call.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size,
                      nullptr, nullptr);
  return narrow;
}

std::string WindowText(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXT counts the terminator in the room it is given but not in what it returns: "Abc"
  // needs 4 and reports 3, to which the text is then cut.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return Narrow(text);
}

void SetWindowText(HWND window, std::string_view text) {
  const std::wstring wide = Widen(text);
  SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

SIZE TextExtent(HFONT font, std::string_view text) {
  const std::wstring wide = Widen(text);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  // As a static control draws it, overhangs included, line by line.
  RECT bounds{0, 0, 0, 0};
  const UINT lines = text.find('\n') == std::string_view::npos ? DT_SINGLELINE : 0;
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &bounds,
            DT_CALCRECT | lines | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

namespace {

HFONT CreateFace(const std::wstring& face, int pixels) {
  // A negative height asks for characters this high; a positive one would include the internal
  // leading.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face.c_str());
}

// Whether `font` is drawn with characters about `pixels` high, as asked: a bitmap face has
// strikes of a few sizes only, and the nearest may differ by a pixel or two.
bool DrawnAsAsked(HFONT font, int pixels) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Within a fifth, in whole numbers: at 20 pixels a height of 24 passes (4 * 5 <= 20), one of 25
  // does not.
  return std::abs(metrics.tmHeight - metrics.tmInternalLeading - pixels) * 5 <= pixels;
}

std::wstring MessageFace() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont.lfFaceName;
}

}  // namespace

HFONT CreateFormFont(const std::wstring& face, int pixels) {
  HFONT font = CreateFace(face, pixels);
  if (DrawnAsAsked(font, pixels)) return font;
  // A bitmap face has strikes of a few sizes only (MS Sans Serif none at 192 dpi): drawn at
  // the nearest, its text would not grow with its boxes. Its scalable counterpart, else the
  // system's message font, takes over then.
  for (const std::wstring& scalable : {std::wstring(L"Microsoft Sans Serif"), MessageFace()}) {
    HFONT other = CreateFace(scalable, pixels);
    if (DrawnAsAsked(other, pixels)) {
      DeleteObject(font);
      return other;
    }
    DeleteObject(other);
  }
  // Neither was better, so the face asked for stays. The caller owns the one font returned; the
  // others tried have been deleted.
  return font;
}

// Found by what the font is, not by its handle: a form rescaled to another dpi deletes its
// font, and a later one may get the same handle at another size.
HFONT BoldFont(HFONT font) {
  static std::vector<std::pair<LOGFONTW, HFONT>> made;
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  // Set before the search, so that bold is compared with bold. The fonts are shared between
  // callers, who must not delete them.
  description.lfWeight = FW_BOLD;
  for (const auto& [known, bold] : made)
    if (std::memcmp(&known, &description, sizeof description) == 0) return bold;
  HFONT bold = CreateFontIndirectW(&description);
  made.emplace_back(description, bold);
  return bold;
}

namespace {

HWND mainWindow = nullptr;

bool IsPushButton(HWND window) {
  // Stays empty if `window` is null, as for a thread message, and the answer is then false.
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (lstrcmpiW(name, L"Button") != 0) return false;
  // Check boxes, radio buttons and group boxes are of the same class; the type bits tell them
  // apart.
  const LONG_PTR type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

}  // namespace

bool PreTranslate(MSG& message) {
  // Enter presses a focused button, as Space does; no button is the window's default.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsPushButton(message.hwnd) &&
      GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  if (message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  // IsDialogMessageW also dispatches the messages it takes, so shortcuts must be looked up first,
  // or the focused control would get the key.
  if (message.message == WM_KEYDOWN && RunShortcut(root, message)) return true;
  return root != nullptr && IsDialogMessageW(root, &message);
}

void SetMainWindow(HWND window) {
  mainWindow = window;
}

HWND DialogOwner() {
  HWND active = GetActiveWindow();
  // A disabled window may already have a dialog over it. The main window is taken then, if it is
  // shown, and the active one, possibly null, as a last resort.
  if (active != nullptr && IsWindowEnabled(active)) return active;
  if (mainWindow != nullptr && IsWindowVisible(mainWindow)) return mainWindow;
  return active;
}

RECT WorkAreaOf(HWND window) {
  HMONITOR monitor = window != nullptr ? MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)
                                       : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

UINT DpiOf(HWND window) {
  if (window != nullptr) return GetDpiForWindow(window);
  UINT x = 96;
  UINT y = 96;
  if (FAILED(GetDpiForMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY),
                              MDT_EFFECTIVE_DPI, &x, &y)))
    return 96;
  return y;
}

TRect CentredOnto(SIZE size, const RECT& area) {
  return FitOnto(CentredOn(size.cx, size.cy, ToRect(area)), ToRect(area));
}

std::string LowerCase(std::string_view text) {
  std::wstring wide = Widen(text);
  if (wide.empty()) return {};
  // The invariant locale keeps the result independent of the user's language: "I" becomes "i"
  // under a Turkish one too.
  const int size = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.c_str(),
                                 static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
  std::wstring lower(static_cast<std::size_t>(size), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.c_str(), static_cast<int>(wide.size()),
                lower.data(), size, nullptr, nullptr, 0);
  return Narrow(lower);
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A full buffer means the path was cut, so the room doubles, from 260 to 520 and on. A failed
    // call returns 0 and ends as an empty path.
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, HICON icon,
                         UINT style) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  info.style = style;
  info.lpfnWndProc = procedure;
  info.hInstance = GetModuleHandleW(nullptr);
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = background;
  info.hIcon = icon;
  info.lpszClassName = name;
  return RegisterClassExW(&info) != 0;
}

HWND CreateChild(TForm& form, const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  // From 100 up, clear of IDOK and IDCANCEL, which IsDialogMessageW sends for Enter and Esc.
  static int nextId = 100;
  HWND child = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                               Hwnd(form), reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(FormFont(form)), FALSE);
  return child;
}

HFONT FormFont(const TForm& form) {
  return reinterpret_cast<HFONT>(SendMessageW(Hwnd(form), WM_GETFONT, 0, 0));
}

int FontPixels(const TForm& form) {
  LOGFONTW font{};
  GetObjectW(FormFont(form), sizeof font, &font);
  // The height is negative when it means that of the characters, as CreateFace asks for: -16 gives
  // 16.
  return std::abs(static_cast<int>(font.lfHeight));
}

double FormScale(const TForm& form) {
  // 96 dpi gives 1.0, 144 dpi gives 1.5.
  return static_cast<double>(GetDpiForWindow(Hwnd(form))) / 96.0;
}

void SetLabelOf(HWND field, HWND label) {
  SetPropW(field, kLabelProperty, label);
}

HWND LabelOf(HWND field) {
  return static_cast<HWND>(GetPropW(field, kLabelProperty));
}
