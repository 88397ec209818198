/*
 * A push button over a child BUTTON window; its caption lives in the window's own text, with no
 * copy here.
 */
#include "widgets/TButton.h"

#include "widgets/win32/Win32.h"

TButton::TButton(std::string name, TForm& parent)
    : TControl(std::move(name),
               ToHandle(CreateChild(parent, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP))) {}

std::string TButton::Caption() const {
  return WindowText(Hwnd(*this));
}

void TButton::SetCaption(std::string_view caption) {
  SetWindowText(Hwnd(*this), caption);
}
