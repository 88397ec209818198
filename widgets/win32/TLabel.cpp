#include "widgets/TLabel.h"

#include "widgets/win32/Win32.h"

TLabel::TLabel(std::string name, TForm& parent)
    : TControl(std::move(name),
               ToHandle(CreateChild(parent, L"STATIC", SS_LEFT | SS_NOPREFIX | WS_GROUP))) {}

std::string TLabel::Caption() const {
  return WindowText(Hwnd(*this));
}

void TLabel::SetCaption(std::string_view caption) {
  HWND label = Hwnd(*this);
  // Where a longer text stood, the form paints its background again: the label, shrunk, no
  // longer covers it.
  RECT old;
  GetWindowRect(label, &old);
  MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&old), 2);
  SetWindowText(label, caption);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  const SIZE size = TextExtent(font, caption);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(GetParent(label), &old, TRUE);
  InvalidateRect(label, nullptr, TRUE);
}

void TLabel::SetFocusControl(TControl* control) {
  SetLabelOf(Hwnd(*control), Hwnd(*this));
}
