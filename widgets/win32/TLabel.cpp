#include "widgets/TLabel.h"

#include <algorithm>
#include <cstdint>

#include "widgets/win32/Win32.h"

namespace {

// Set on a label that wraps its caption to the width it is given.
constexpr const wchar_t* kWrapProperty = L"widgets.wrap";

// How far right the text's ink reaches as drawn, which may pass its measured width: where the
// face lacks a glyph (Wine's bitmap "MS Sans Serif" has no Cyrillic outside a Russian locale)
// the system draws another face's, wider than the width it measures, and the static control
// then cuts the last letter ("Интеграл равен").
int InkWidth(HFONT font, const std::wstring& text, SIZE measured) {
  const int width = 2 * measured.cx + 32, height = measured.cy + 8;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  int ink = 0;
  if (bitmap != nullptr) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    const UINT lines = text.find(L'\n') == std::wstring::npos ? DT_SINGLELINE : 0;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, lines | DT_NOPREFIX);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int x = width - 1; x >= 0 && ink == 0; --x)
      for (int y = 0; y < height; ++y)
        if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
          ink = x + 1;
          break;
        }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  }
  DeleteDC(dc);
  return ink;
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
    SetWindowPos(label, nullptr, 0, 0, std::max<int>(size.cx, InkWidth(font, text, size)), size.cy,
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
