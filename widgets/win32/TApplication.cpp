/*
 * Sets up what the Win32 widgets need, then runs the program's message loop. Run shows the main
 * form and hands out messages until Quit posts WM_QUIT, whose wParam becomes the exit code. With
 * no main form it returns 0 at once.
 */
#include "widgets/TApplication.h"

#include <cstdio>
#include <cstdlib>

#include "widgets/FormatSettings.h"
#include "widgets/win32/Win32.h"

struct TApplication::TNative {};

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : native_(std::make_unique<TNative>()) {
  // The manifest says so too; a program without one (a test) gets the same scaling.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  ReadFormatSettings();
}

TApplication::~TApplication() {
  SetMainWindow(nullptr);
  forms_.clear();
}

void TApplication::Initialize() {}

void TApplication::Quit() {
  PostQuitMessage(0);
}

void TApplication::FailStartup(const char* what) {
  std::fprintf(stderr, "%s: cannot create the window: %s\n", Title().c_str(), what);
  // _Exit runs no destructors and need not flush stdio, so the message is pushed out first.
  std::fflush(stderr);
  std::_Exit(3);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  SetMainWindow(Hwnd(*mainForm_));
  mainForm_->Show();
  running_ = true;
  MSG message;
  int code = 0;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(message.wParam);
      break;
    }
    // GetMessageW failed and there is no message to dispatch; code is still 0.
    if (got == -1) break;
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  running_ = false;
  return code;
}
