/*
 * Draws the canvas's shapes and text with GDI, rounding floating-point coordinates to whole
 * pixels. The constructor saves the device context's state and the destructor puts it back, so the
 * context must outlive the canvas. Pens and brushes all pass through Select, which keeps one of
 * each alive. The pen's colour is also remembered, because text is drawn in it.
 */
#include "widgets/win32/GdiCanvas.h"

#include <cmath>

namespace {

COLORREF ColorOf(TColor color) {
  switch (color) {
    case TColor::Window:
      return GetSysColor(COLOR_WINDOW);
    case TColor::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case TColor::Highlight:
      return GetSysColor(COLOR_HIGHLIGHT);
    case TColor::GrayText:
      return GetSysColor(COLOR_GRAYTEXT);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

int Round(double v) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(v));
}

std::vector<POINT> Points(const std::vector<TPointF>& points) {
  std::vector<POINT> rounded;
  rounded.reserve(points.size());
  for (const TPointF& p : points) rounded.push_back({Round(p.x), Round(p.y)});
  return rounded;
}

}  // namespace

TGdiCanvas::TGdiCanvas(HDC dc, SIZE size, UINT dpi, HFONT font)
    : dc_(dc), size_(size), dpi_(dpi), saved_(SaveDC(dc)), penColor_(ColorOf(TColor::WindowText)) {
  SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetPen(TColor::WindowText, 1, TPenStyle::Solid);
  SetNoBrush();
}

TGdiCanvas::~TGdiCanvas() {
  // Restoring first takes our pen and brush out of the context; GDI does not delete a pen or brush
  // that is still selected.
  RestoreDC(dc_, saved_);
  if (pen_ != nullptr) DeleteObject(pen_);
  if (brush_ != nullptr) DeleteObject(brush_);
}

// Takes ownership of what it is given; a null argument leaves the current pen or brush as it is.
// The new object is selected before the old one is deleted, since the old one is in use until
// then.
void TGdiCanvas::Select(HGDIOBJ pen, HGDIOBJ brush) {
  if (pen != nullptr) {
    SelectObject(dc_, pen);
    if (pen_ != nullptr) DeleteObject(pen_);
    pen_ = static_cast<HPEN>(pen);
  }
  if (brush != nullptr) {
    SelectObject(dc_, brush);
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = static_cast<HBRUSH>(brush);
  }
}

void TGdiCanvas::SetPen(TColor color, double width, TPenStyle style) {
  penColor_ = ColorOf(color);
  noPen_ = style == TPenStyle::None;
  LOGBRUSH fill{BS_SOLID, penColor_, 0};
  const DWORD dashes = style == TPenStyle::Dash ? PS_DASH : PS_SOLID;
  // A geometric pen, because a cosmetic one is limited to a width of one pixel. A width such as
  // 0.4 rounds to 0 and is raised to 1, so a thin line still shows.
  HPEN pen = style == TPenStyle::None
                 ? CreatePen(PS_NULL, 0, 0)
                 : ExtCreatePen(PS_GEOMETRIC | dashes | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                static_cast<DWORD>(std::max(1, Round(width))), &fill, 0, nullptr);
  Select(pen, nullptr);
}

void TGdiCanvas::SetBrush(TColor color) {
  Select(nullptr, CreateSolidBrush(ColorOf(color)));
}

void TGdiCanvas::SetNoBrush() {
  LOGBRUSH hollow{BS_HOLLOW, 0, 0};
  Select(nullptr, CreateBrushIndirect(&hollow));
}

void TGdiCanvas::Line(TPointF from, TPointF to) {
  MoveToEx(dc_, Round(from.x), Round(from.y), nullptr);
  LineTo(dc_, Round(to.x), Round(to.y));
}

void TGdiCanvas::Polyline(const std::vector<TPointF>& points) {
  const std::vector<POINT> rounded = Points(points);
  if (rounded.size() >= 2) ::Polyline(dc_, rounded.data(), static_cast<int>(rounded.size()));
}

void TGdiCanvas::Polygon(const std::vector<TPointF>& points) {
  const std::vector<POINT> rounded = Points(points);
  if (rounded.size() >= 3) ::Polygon(dc_, rounded.data(), static_cast<int>(rounded.size()));
}

// Without a pen GDI leaves out the last column and row: they are given back, so that a fill
// covers what an outlined rectangle would and neighbours meet.
void TGdiCanvas::Rectangle(const TRectF& rect) {
  // With no pen, a rectangle from 10 to 20 is passed as 10 to 21 and fills pixels 10 to 19, as the
  // outlined one covers.
  const int grow = noPen_ ? 1 : 0;
  ::Rectangle(dc_, Round(rect.left), Round(rect.top), Round(rect.right) + grow,
              Round(rect.bottom) + grow);
}

void TGdiCanvas::Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) {
  const std::wstring wide = Widen(text);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent);
  // How far the text starts before the given point: for a width of 31 centred at 100 that is 15.5,
  // so it starts at 84.5, rounded to 85.
  const auto offset = [](TAlign align, LONG length) {
    return align == TAlign::Start ? 0.0 : align == TAlign::Center ? length / 2.0 : length;
  };
  SetTextColor(dc_, penColor_);
  TextOutW(dc_, Round(at.x - offset(horizontal, extent.cx)),
           Round(at.y - offset(vertical, extent.cy)), wide.c_str(), static_cast<int>(wide.size()));
}

double TGdiCanvas::TextWidth(std::string_view text) {
  const std::wstring wide = Widen(text);
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent);
  return extent.cx;
}

double TGdiCanvas::TextHeight() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return metrics.tmHeight;
}

void TGdiCanvas::SetClip(const TRectF& rect) {
  // Drops the former clip first: IntersectClipRect only narrows, so without this successive clips
  // would add up instead of replacing each other.
  SelectClipRgn(dc_, nullptr);
  IntersectClipRect(dc_, Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom));
}

void TGdiCanvas::ResetClip() {
  SelectClipRgn(dc_, nullptr);
}
