#include "widgets/BackgroundWork.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "widgets/ProgressSchedule.h"
#include "widgets/TApplication.h"
#include "widgets/WorkerThread.h"
#include "widgets/win32/Win32.h"

namespace {

using namespace background;
constexpr int kTextId = 100;
constexpr int kBarId = 101;
constexpr int kCommandId = 102;

bool running = false;                      // touched on the window's thread only
std::atomic<bool>* runningStop = nullptr;  // the running work's stop request

int Scaled(int pixels, UINT dpi) {
  return MulDiv(pixels, static_cast<int>(dpi), 96);
}

struct TProgressState {
  std::atomic<bool>* stop = nullptr;
  HFONT font = nullptr;
  std::string commandShortCut;
  std::function<void()> command;  // the dialog's second button, if any
};

INT_PTR CALLBACK ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<TProgressState*>(GetWindowLongPtrW(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      return TRUE;
    case WM_COMMAND:
      // The cancel button, Esc and the close box all arrive as IDCANCEL.
      if (LOWORD(wParam) == kCommandId && state != nullptr && state->command) {
        CallUpdate(state->command);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL && state != nullptr) {
        // The work ends within moments and the dialog with it; until then it says it heard.
        *state->stop = true;
        EnableWindow(GetDlgItem(window, IDCANCEL), FALSE);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// A modeless dialog of one width, centred on its owner: the text (two lines' room), the bar
// and the cancel button, as Windows' own progress dialogs have them.
HWND MakeDialog(HWND owner, TProgressState& state, const TWorkProgress& shown) {
  std::vector<DWORD> buffer(8, 0);
  auto* header = reinterpret_cast<DLGTEMPLATE*>(buffer.data());
  header->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), header, owner,
                                           ProgressProcedure, reinterpret_cast<LPARAM>(&state));
  const UINT dpi = DpiOf(dialog);
  SetWindowText(dialog, TApplication::Title());
  state.font = CreateFormFont(L"MS Sans Serif", Scaled(11, dpi));
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int margin = Scaled(12, dpi);
  const int width = Scaled(380, dpi);  // one width whatever the counts, so it never drifts
  const int line = Scaled(13, dpi);
  const int barHeight = Scaled(16, dpi);
  const SIZE button{Scaled(75, dpi), Scaled(23, dpi)};
  const auto child = [&](const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                         int x, int y, int cx, int cy) {
    HWND control =
        CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return control;
  };
  child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kTextId, margin, margin, width, 2 * line);
  HWND bar =
      child(PROGRESS_CLASSW, L"", 0, kBarId, margin, 2 * margin + 2 * line, width, barHeight);
  SendMessageW(bar, PBM_SETRANGE32, 0, kSteps);
  // Its window text, which it does not draw, is its name where the system's property store is
  // not read (Wine); the store's name is the one Windows' screen readers take.
  SetWindowText(bar, shown.barName);
  SetAccessibleName(bar, shown.barName);
  const std::wstring cancel = Widen(shown.cancel);
  child(L"BUTTON", cancel.c_str(), BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL,
        margin + width - button.cx, 3 * margin + 2 * line + barHeight, button.cx, button.cy);
  // The work's second command left of it, as wide as its caption.
  if (shown.command) {
    state.command = shown.command;
    state.commandShortCut = shown.commandShortCut;
    const std::wstring caption = Widen(shown.commandCaption);
    const int captionWidth = TextExtent(state.font, shown.commandCaption).cx + Scaled(16, dpi);
    child(L"BUTTON", caption.c_str(), BS_PUSHBUTTON | WS_TABSTOP, kCommandId, margin,
          3 * margin + 2 * line + barHeight, std::max<int>(button.cx, captionWidth), button.cy);
  }

  RECT outer{0, 0, width + 2 * margin, 4 * margin + 2 * line + barHeight + button.cy};
  AdjustWindowRectExForDpi(&outer, header->style, FALSE, 0, dpi);
  const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
  // Centred on its window, and on the screen whole.
  const RECT work = WorkAreaOf(owner);
  RECT area = work;
  if (owner != nullptr) GetWindowRect(owner, &area);
  const TRect place = FitOnto(CentredOn(size.cx, size.cy, ToRect(area)), ToRect(work));
  SetWindowPos(dialog, HWND_TOP, place.left, place.top, place.width, place.height, 0);
  return dialog;
}

}  // namespace

bool BackgroundWorkRunning() {
  return running;
}

void StopBackgroundWork() {
  if (runningStop != nullptr) *runningStop = true;
}

void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<TWorkProgress()>& progress,
                     const std::function<void()>& update) {
  const ULONGLONG start = GetTickCount64();
  TWorkerThread worker(work);
  if (!worker.WaitFor(kQuickWork)) {
    const bool wasRunning = std::exchange(running, true);
    std::atomic<bool>* const outerStop = std::exchange(runningStop, &worker.StopFlag());
    // As under a modal dialog: the window paints, but takes no input.
    HWND owner = DialogOwner();
    const bool ownerEnabled = owner != nullptr && !EnableWindow(owner, FALSE);
    HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    TProgressState state;
    state.stop = &worker.StopFlag();
    HWND dialog = nullptr;
    TProgressSchedule schedule;
    bool quit = false;
    int quitCode = 0;
    while (!worker.Done()) {
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(kTickMs), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          // The program is ending: the work stops, and the loop above ends it.
          quit = true;
          quitCode = static_cast<int>(message.wParam);
          worker.Stop();
          continue;
        }
        // The second command's shortcut, pressed in the dialog.
        if (dialog != nullptr && state.command && !state.commandShortCut.empty() &&
            (message.hwnd == dialog || IsChild(dialog, message.hwnd)) &&
            IsShortCut(state.commandShortCut, message)) {
          CallUpdate(state.command);
          continue;
        }
        if (dialog != nullptr && IsDialogMessageW(dialog, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      const auto now = static_cast<std::int64_t>(GetTickCount64() - start);
      if (update && schedule.UpdateDue(now)) CallUpdate(update);
      if (!schedule.ProgressDue(now, worker.Stopped())) continue;
      const TWorkProgress shown = progress();
      if (dialog == nullptr) {
        dialog = MakeDialog(owner, state, shown);
        ShowWindow(dialog, SW_SHOW);
        SetCursor(cursor);  // the cancel button wants an ordinary pointer
      }
      SetWindowText(GetDlgItem(dialog, kTextId), shown.text);
      HWND bar = GetDlgItem(dialog, kBarId);
      const int before = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
      SendMessageW(bar, PBM_SETPOS, BarPosition(shown.fraction, before), 0);
    }
    worker.Join();
    // The owner first, so that it, not another program, becomes active again.
    if (owner != nullptr && ownerEnabled) EnableWindow(owner, TRUE);
    if (dialog != nullptr) DestroyWindow(dialog);
    if (state.font != nullptr) DeleteObject(state.font);
    SetCursor(cursor);
    runningStop = outerStop;
    running = wasRunning;
    if (quit) PostQuitMessage(quitCode);
  }
  worker.Finish();
}
