// The person at the window on the Win32 backend: the program's own controls driven with their
// messages (WM_CHAR, BM_CLICK, WM_PASTE) and read back, as under Wine; no outside tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "support/GuiDriver.h"
#include "widgets/win32/Win32.h"

namespace gui {

namespace {

// A person's input reaches a control only while it and its window are enabled.
bool Reachable(HWND control) {
  // A modal dialog disables the window that owns it and leaves that window's controls marked
  // enabled, so the root window has to be asked as well.
  return IsWindowEnabled(control) && IsWindowEnabled(GetAncestor(control, GA_ROOT)) &&
         IsWindowVisible(control);
}

// Takes the path of a message loop: PreTranslate sees the key first, and only a key it leaves
// alone is translated and dispatched. A character made by TranslateMessage is posted, so it
// arrives when messages are next pumped, for instance by Wait.
void Key(HWND control, UINT key) {
  MSG down{control, WM_KEYDOWN, key, 1, 0, {}};
  if (!PreTranslate(down)) {
    TranslateMessage(&down);
    DispatchMessageW(&down);
  }
  // 0xC0000001 is a repeat count of 1 with bits 30 and 31 set: the key was down before and is now
  // being released.
  MSG up{control, WM_KEYUP, key, 0xC0000001, 0, {}};
  DispatchMessageW(&up);
}

// A timer callback gets only the timer's id, so this map leads from it to the ticker. The pointers
// do not own: Stop must remove an entry before its state is destroyed.
std::map<UINT_PTR, TTicker::TState*>& Tickers() {
  static std::map<UINT_PTR, TTicker::TState*> tickers;
  return tickers;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD);

// Visible dialogs of this thread, the progress dialog (which has a bar) told apart.
std::vector<HWND> Dialogs(bool progress) {
  std::vector<HWND> found;
  // The callback captures nothing, as a plain function pointer requires, so the list travels
  // through the LPARAM. Returning TRUE keeps the enumeration going.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM list) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // #32770 is the system's window class for dialog boxes, message boxes included.
        if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  // With progress true, a dialog without a bar gives false != true and is dropped; with progress
  // false, the one with a bar is.
  std::erase_if(found, [progress](HWND dialog) {
    return (FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr) != nullptr) != progress;
  });
  return found;
}

std::vector<HWND> Children(HWND parent, const wchar_t* windowClass) {
  std::vector<HWND> found;
  for (HWND child = FindWindowExW(parent, nullptr, windowClass, nullptr); child != nullptr;
       child = FindWindowExW(parent, child, windowClass, nullptr))
    found.push_back(child);
  return found;
}

}  // namespace

// Adds to what the edit already holds, one message per UTF-16 unit. The messages are sent, not
// posted, so they have been handled on return.
void Type(TEdit& edit, std::string_view text) {
  HWND control = Hwnd(edit);
  if (!Reachable(control)) return;
  SetFocus(control);
  SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(-1), -1);  // the end
  for (wchar_t unit : Widen(text)) SendMessageW(control, WM_CHAR, unit, 1);
}

void Paste(TEdit& edit, std::string_view text) {
  HWND control = Hwnd(edit);
  if (!Reachable(control)) return;
  const std::wstring wide = Widen(text);
  ASSERT_TRUE(OpenClipboard(control));
  EmptyClipboard();
  // The clipboard wants movable memory and text with its closing zero, hence the one extra unit.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::copy(wide.c_str(), wide.c_str() + wide.size() + 1,
            static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  // Once the clipboard has accepted the memory, the system owns it, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, memory);
  // Closed before WM_PASTE, because the edit opens the clipboard itself to read it.
  CloseClipboard();
  SetFocus(control);
  // Selects everything, so the pasted text replaces the old contents, where Type appends.
  SendMessageW(control, EM_SETSEL, 0, -1);
  SendMessageW(control, WM_PASTE, 0, 0);
}

// Returns only after the click's handler has finished. If the handler opens a modal dialog, the
// call lasts until that closes, so the dialog has to be answered from a timer, such as a TTicker.
void Click(TButton& button) {
  if (Reachable(Hwnd(button))) SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
}

void PressEnter(TButton& button) {
  if (!Reachable(Hwnd(button))) return;
  SetFocus(Hwnd(button));
  Key(Hwnd(button), VK_RETURN);
}

void Choose(TRadioGroup& group, int item) {
  if (Reachable(ItemHwnd(group, item))) SendMessageW(ItemHwnd(group, item), BM_CLICK, 0, 0);
}

bool Checked(const TRadioGroup& group, int item) {
  return SendMessageW(ItemHwnd(group, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Visible(const TForm& form) {
  return IsWindowVisible(Hwnd(form)) != FALSE;
}

void CloseFromTitleBar(TForm& form) {
  SendMessageW(Hwnd(form), WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool TakesInput(const TForm& form) {
  return IsWindowEnabled(Hwnd(form)) != FALSE;
}

void Resize(TForm& form, int width, int height) {
  SetWindowPos(Hwnd(form), nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// An id of 0 means that no timer runs; running is true while step is being called.
struct TTicker::TState {
  UINT_PTR id = 0;
  std::function<bool()> step;
  bool running = false;
};

namespace {

// Reached both from the last tick and from the destructor, so a second call must do nothing. The
// id is cleared last because it is the map's key.
void Stop(TTicker::TState& state) {
  if (state.id == 0) return;
  KillTimer(nullptr, state.id);
  Tickers().erase(state.id);
  state.id = 0;
}

// A tick already queued when its timer was killed finds no entry and is ignored. If step pumps
// messages itself, ticks arriving meanwhile are skipped, so step is never entered twice at once.
void CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Tickers().find(id);
  if (found == Tickers().end() || found->second->running) return;
  TTicker::TState& state = *found->second;
  state.running = true;
  const bool done = state.step();
  state.running = false;
  if (done) Stop(state);
}

}  // namespace

TTicker::TTicker(int ms, std::function<bool()> step) : state_(std::make_unique<TState>()) {
  state_->step = std::move(step);
  // Without a window, SetTimer ignores the id passed in and returns a new one. The callback runs
  // only when this thread pumps messages, so the map entry below is in place before the first
  // tick.
  state_->id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(ms, 1)), OnTick);
  Tickers()[state_->id] = state_.get();
}

TTicker::~TTicker() {
  Stop(*state_);
}

// Pumps messages until the time is up; with 0 it handles none. The queue is emptied before the
// clock is read again, so a slow handler can make the wait longer than asked.
void Wait(int ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  while (GetTickCount64() < end) {
    // Wakes after at most 10 ms even without messages, so that the deadline is noticed.
    // MWMO_INPUTAVAILABLE also wakes it for input that was already seen but is still queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

std::optional<TProgressView> VisibleProgress() {
  const std::vector<HWND> found = Dialogs(true);
  if (found.empty()) return std::nullopt;
  HWND dialog = found.front();
  HWND bar = FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr);
  const auto statics = Children(dialog, L"Static");
  const auto buttons = Children(dialog, L"Button");
  // FALSE asks for the upper limit of the range. A position of 250 under a limit of 1000 reads as
  // 0.25.
  const double maximum = static_cast<double>(SendMessageW(bar, PBM_GETRANGE, FALSE, 0));
  return TProgressView{WindowText(dialog), statics.empty() ? "" : WindowText(statics.front()),
                       static_cast<double>(SendMessageW(bar, PBM_GETPOS, 0, 0)) / maximum,
                       buttons.empty() ? "" : WindowText(buttons.front())};
}

void CancelProgress(TCancel how) {
  const std::vector<HWND> found = Dialogs(true);
  ASSERT_FALSE(found.empty()) << "no progress dialog";
  HWND dialog = found.front();
  HWND cancel = FindWindowExW(dialog, nullptr, L"Button", nullptr);
  switch (how) {
    case TCancel::Button:
      SendMessageW(cancel, BM_CLICK, 0, 0);
      break;
    case TCancel::Escape:
      SetFocus(cancel);
      Key(cancel, VK_ESCAPE);
      break;
    case TCancel::CloseBox:
      SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

std::optional<TDialogView> ActiveDialog() {
  const std::vector<HWND> found = Dialogs(false);
  if (found.empty()) return std::nullopt;
  HWND dialog = found.front();
  // 0xFFFF is the id a message box gives its text control.
  TDialogView view{WindowText(dialog), WindowText(GetDlgItem(dialog, 0xFFFF)), false, {}};
  // The box breaks its text into lines itself: the text is what they hold, joined.
  for (std::size_t at; (at = view.text.find("\r\n")) != std::string::npos;) view.text.erase(at, 2);
  for (HWND text : Children(dialog, L"Static"))
    if ((GetWindowLongPtrW(text, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) view.errorIcon = true;
  for (HWND button : Children(dialog, L"Button"))
    if (IsWindowVisible(button)) view.buttons.push_back(WindowText(button));
  return view;
}

void DismissDialog() {
  const std::vector<HWND> found = Dialogs(false);
  ASSERT_FALSE(found.empty()) << "no dialog";
  HWND button = FindWindowExW(found.front(), nullptr, L"Button", nullptr);
  SendMessageW(button, BM_CLICK, 0, 0);
}

// Only the screen holds the picture under Wine; scripts/ take it from outside with import.
// The whole screen, as the form shows among the other windows, in a 24-bit BMP file.
std::string SaveScreenshot(const TForm& /*form*/, const std::string& name) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  // A positive height stores the rows bottom up, the order a BMP file uses, so the pixels can be
  // written out unchanged.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // GDI may batch its drawing; the flush completes the copy before bits is read directly.
  GdiFlush();
  // Each row is padded to a multiple of 4 bytes: a width of 1366 needs 4098 bytes and takes 4100.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  const std::size_t size = stride * static_cast<std::size_t>(height);
  // 0x4D42 is written low byte first as "BM", the mark of a BMP file. The last field says that the
  // pixels start right after the two headers.
  BITMAPFILEHEADER file{
      0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
      sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  const std::string path = name + ".bmp";
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, 1, size, out);
    std::fclose(out);
  }
  // The bitmap must be out of the device context before it is deleted, and its pixels go with it,
  // so this comes after the file is written.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return path;
}

}  // namespace gui
