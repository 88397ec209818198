#include "widgets/TControl.h"

#include "widgets/win32/Win32.h"

TControl::TControl(std::string name, TNativeHandle* handle)
    : name_(std::move(name)), handle_(handle) {
  // The window procedure finds the control behind a notification here.
  SetWindowLongPtrW(Hwnd(*this), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(Hwnd(*this), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
