#include "widgets/TLabel.h"

#include <algorithm>

#include "widgets/win32/Win32.h"

namespace {

// Set on a label that wraps its caption to the width it is given.
constexpr const wchar_t* kWrapProperty = L"widgets.wrap";

// How far the glyphs of `text` reach past its advance width at the end of its lines: a
// TrueType face stands in for a bitmap one (under Wine), and a letter such as "н" may overhang
// its advance by a pixel, which the static control then cuts.
int Overhang(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  int reach = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && text[i + 1] != L'\n') continue;
    if (text[i] == L'\n') continue;
    ABC abc{};
    if (GetCharABCWidthsW(dc, text[i], text[i], &abc)) reach = std::max(reach, -abc.abcC);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return reach;
}

HFONT FontOf(HWND label) {
  return reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
}

// The height of `text` wrapped at `width`, as the static control draws it.
int WrappedHeight(HWND label, const std::wstring& text, int width) {
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, FontOf(label));
  RECT bounds{0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  return bounds.bottom - bounds.top;
}

}  // namespace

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
  const std::wstring text = Widen(caption);
  if (GetPropW(label, kWrapProperty) != nullptr) {
    const int width = old.right - old.left;
    SetWindowPos(label, nullptr, 0, 0, width, WrappedHeight(label, text, width),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const HFONT font = FontOf(label);
    const SIZE size = TextExtent(font, caption);
    SetWindowPos(label, nullptr, 0, 0, size.cx + Overhang(font, text), size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(GetParent(label), &old, TRUE);
  InvalidateRect(label, nullptr, TRUE);
}

void TLabel::SetFocusControl(TControl* control) {
  SetLabelOf(Hwnd(*control), Hwnd(*this));
}

void TLabel::SetWordWrap(bool wrap) {
  if (wrap)
    SetPropW(Hwnd(*this), kWrapProperty, reinterpret_cast<HANDLE>(1));
  else
    RemovePropW(Hwnd(*this), kWrapProperty);
}

int TLabel::HeightForWidth(int width) const {
  HWND label = Hwnd(*this);
  return WrappedHeight(label, Widen(WindowText(label)), width);
}
