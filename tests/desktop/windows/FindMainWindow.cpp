// Waits until the main window of the program started from PROGRAM is shown, as a person
// starting it would see it, and optionally closes it as its title bar's close button would.
// Windows of other programs with the same caption (tests running beside this one) are not
// counted. Exit status 0 when it was found (and closed), 1 when it did not appear in time.
// Used by the installer test under Wine.
//   find_main_window.exe PROGRAM [--close] [--timeout-ms N]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

const wchar_t kCaption[] =
    L"\u0412\u044b\u0447\u0438\u0441\u043b\u0435\u043d\u0438\u0435 "
    L"\u0438\u043d\u0442\u0435\u0433\u0440\u0430\u043b\u0430";

struct Search {
  std::wstring program;
  HWND found = nullptr;
};

std::wstring ImageOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return {};
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  std::wstring image;
  if (QueryFullProcessImageNameW(process, 0, path, &length)) image.assign(path, length);
  CloseHandle(process);
  return image;
}

BOOL CALLBACK Visit(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  if (IsWindowVisible(window) && std::wcscmp(caption, kCaption) == 0 &&
      CompareStringOrdinal(ImageOf(window).c_str(), -1, search.program.c_str(), -1, TRUE) ==
          CSTR_EQUAL) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND ShownMainWindow(const std::wstring& program) {
  Search search{program};
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: find_main_window PROGRAM [--close] [--timeout-ms N]\n");
    return 2;
  }
  // The path is the installer's, in plain ASCII.
  const std::string given = argv[1];
  const std::wstring program(given.begin(), given.end());
  bool close = false;
  DWORD timeoutMs = 30000;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--close") == 0) close = true;
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc)
      timeoutMs = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
  }
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  HWND window = nullptr;
  while ((window = ShownMainWindow(program)) == nullptr && GetTickCount64() < deadline) Sleep(100);
  if (window == nullptr) {
    std::fprintf(stderr, "%s shows no window with the main window's caption\n", argv[1]);
    return 1;
  }
  RECT outer{};
  GetWindowRect(window, &outer);
  std::printf("window at %ld,%ld size %ldx%ld\n", outer.left, outer.top, outer.right - outer.left,
              outer.bottom - outer.top);
  if (close) PostMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
