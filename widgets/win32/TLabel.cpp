#include "widgets/TLabel.h"

#include "widgets/win32/Win32.h"

TLabel::TLabel(std::string name, TForm& parent)
    : TControl(std::move(name),
               ToHandle(CreateChild(parent, L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP))) {}

std::string TLabel::Caption() const {
  return WindowText(Hwnd(*this));
}

void TLabel::SetCaption(std::string_view caption) {
  SetWindowText(Hwnd(*this), caption);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(Hwnd(*this), WM_GETFONT, 0, 0));
  const SIZE size = TextExtent(font, caption);
  SetWindowPos(Hwnd(*this), nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::SetFocusControl(TControl* control) {
  SetLabelOf(Hwnd(*control), Hwnd(*this));
}
