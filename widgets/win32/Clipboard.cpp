/*
 * Moves text and bitmaps to and from the Windows clipboard. Each function opens it for one hidden
 * message-only window, does its work and closes it before returning. If opening fails, writers
 * change nothing and readers return an empty result. Text has bare LF line ends inside the program
 * and CR LF on the clipboard.
 */
#include "widgets/Clipboard.h"

#include "widgets/Placement.h"
#include "widgets/win32/Win32.h"

namespace {

// The clipboard takes data only from a window that owns it: a hidden one of our own.
HWND ClipboardOwner() {
  static HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  return owner;
}

}  // namespace

bool SetClipboardBitmap(HBITMAP bitmap) {
  if (!OpenClipboard(ClipboardOwner())) return false;
  EmptyClipboard();
  // On failure the bitmap is still the caller's to delete.
  const bool taken = SetClipboardData(CF_BITMAP, bitmap) != nullptr;  // then the system's
  CloseClipboard();
  return taken;
}

void SetClipboardText(std::string_view text) {
  std::wstring wide;
  for (wchar_t c : Widen(text)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  if (!OpenClipboard(ClipboardOwner())) return;
  EmptyClipboard();
  // One more for the terminating null: "a\nb" becomes four characters plus the null, 10 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  if (memory != nullptr) {
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(wide.c_str(), wide.c_str() + wide.size() + 1, target);
    GlobalUnlock(memory);
    // Once the clipboard accepts the block the system owns it, so it is freed only on refusal.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

std::string ClipboardText() {
  if (!OpenClipboard(ClipboardOwner())) return {};
  std::wstring wide;
  // The handle stays the clipboard's: it is read before closing and not freed.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      for (; *text != L'\0'; ++text)
        if (*text != L'\r') wide += *text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return Narrow(wide);
}

TSize ClipboardPictureSize() {
  if (!OpenClipboard(ClipboardOwner())) return {};
  TSize size;
  if (auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof info, &info) != 0) size = {info.bmWidth, info.bmHeight};
  }
  CloseClipboard();
  return size;
}
