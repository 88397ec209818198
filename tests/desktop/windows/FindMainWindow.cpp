// Waits until the calculator's main window is shown, as a person starting it would see it, and
// optionally closes it as its title bar's close button would. Exit status 0 when it was found
// (and closed), 1 when it did not appear in time. Used by the installer test under Wine.
//   find_main_window.exe [--close] [--timeout-ms N]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const wchar_t kCaption[] =
    L"\u0412\u044b\u0447\u0438\u0441\u043b\u0435\u043d\u0438\u0435 "
    L"\u0438\u043d\u0442\u0435\u0433\u0440\u0430\u043b\u0430";

HWND ShownMainWindow() {
  HWND window = FindWindowW(nullptr, kCaption);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  bool close = false;
  DWORD timeoutMs = 30000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--close") == 0) close = true;
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc)
      timeoutMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
  }
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  HWND window = nullptr;
  while ((window = ShownMainWindow()) == nullptr && GetTickCount64() < deadline) Sleep(100);
  if (window == nullptr) {
    std::fprintf(stderr, "no visible window with the main window's caption\n");
    return 1;
  }
  RECT outer{};
  GetWindowRect(window, &outer);
  std::printf("window at %ld,%ld size %ldx%ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  if (close) PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
