/*
 * Draws lines, shapes and text on a GDI device context, taking fractional coordinates and rounding
 * them just before each call. The canvas borrows the DC: the constructor puts the DC's own pen,
 * brush and font aside and the destructor puts them back, so the DC must outlive the canvas. In
 * between, the two Select methods own the pen and the brush in use, and shapes are drawn with
 * whatever was set last.
 */
#include "widgets/win32/Win32Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Px(double v) {
  return static_cast<int>(std::lround(v));
}

std::vector<POINT> ToPoints(const std::vector<TPointF>& points) {
  std::vector<POINT> out;
  out.reserve(points.size());
  for (const TPointF& p : points) out.push_back({Px(p.x), Px(p.y)});
  return out;
}

}  // namespace

// Starts with the null pen and brush, so shapes leave no mark until SetPen or SetBrush is called.
// The font stays the caller's to delete.
TWin32Canvas::TWin32Canvas(HDC dc, int width, int height, UINT dpi, HFONT font)
    : dc_(dc),
      width_(width),
      height_(height),
      dpi_(dpi),
      oldPen_(SelectObject(dc, GetStockObject(NULL_PEN))),
      oldBrush_(SelectObject(dc, GetStockObject(NULL_BRUSH))),
      oldFont_(SelectObject(dc, font)),
      textColor_(Color(TColor::WindowText)) {
  SetBkMode(dc_, TRANSPARENT);
}

TWin32Canvas::~TWin32Canvas() {
  SelectClipRgn(dc_, nullptr);
  // The DC's own objects go back first: a pen or brush must not be deleted while it is still
  // selected.
  SelectObject(dc_, oldPen_);
  SelectObject(dc_, oldBrush_);
  SelectObject(dc_, oldFont_);
  if (pen_ != nullptr) DeleteObject(pen_);
  if (brush_ != nullptr) DeleteObject(brush_);
}

COLORREF TWin32Canvas::Color(TColor color) {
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
  return 0;
}

// Takes over `pen`, which must be in the DC before the former one can be deleted. Null stands for
// no outline.
void TWin32Canvas::Select(HPEN pen) {
  SelectObject(dc_, pen != nullptr ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  if (pen_ != nullptr) DeleteObject(pen_);
  pen_ = pen;
}

void TWin32Canvas::Select(HBRUSH brush) {
  SelectObject(dc_, brush != nullptr ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = brush;
}

void TWin32Canvas::SetPen(TColor color, double width, TPenStyle style) {
  // Text takes its colour from here too, even with style None, which turns off just the outlines.
  textColor_ = Color(color);
  if (style == TPenStyle::None) {
    Select(static_cast<HPEN>(nullptr));
    return;
  }
  // A geometric pen: dashed at any width, with flat ends as the other backend draws them.
  const LOGBRUSH fill{BS_SOLID, Color(color), 0};
  const DWORD kind = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER |
                     (style == TPenStyle::Dash ? PS_DASH : PS_SOLID);
  Select(ExtCreatePen(kind, std::max(1, Px(width)), &fill, 0, nullptr));
}

void TWin32Canvas::SetBrush(TColor color) {
  Select(CreateSolidBrush(Color(color)));
}

void TWin32Canvas::SetNoBrush() {
  Select(static_cast<HBRUSH>(nullptr));
}

void TWin32Canvas::Line(TPointF from, TPointF to) {
  MoveToEx(dc_, Px(from.x), Px(from.y), nullptr);
  LineTo(dc_, Px(to.x), Px(to.y));
}

void TWin32Canvas::Polyline(const std::vector<TPointF>& points) {
  const std::vector<POINT> p = ToPoints(points);
  ::Polyline(dc_, p.data(), static_cast<int>(p.size()));
}

void TWin32Canvas::Polygon(const std::vector<TPointF>& points) {
  const std::vector<POINT> p = ToPoints(points);
  ::Polygon(dc_, p.data(), static_cast<int>(p.size()));
}

void TWin32Canvas::Rectangle(const TRectF& rect) {
  // The corners may come in any order; once sorted, the extra pixel below falls on the right and
  // bottom sides.
  const int left = Px(std::min(rect.left, rect.right)), right = Px(std::max(rect.left, rect.right));
  const int top = Px(std::min(rect.top, rect.bottom)), bottom = Px(std::max(rect.top, rect.bottom));
  // GDI leaves out the right and bottom edges; one more pixel each keeps the outline whole.
  ::Rectangle(dc_, left, top, right + 1, bottom + 1);
}

void TWin32Canvas::Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) {
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  const auto offset = [](TAlign align, double extent) {
    // A text 40 wide placed at x = 100 begins at 100 for Start, at 80 for Center and at 60
    // otherwise.
    return align == TAlign::Start ? 0.0 : align == TAlign::Center ? extent / 2 : extent;
  };
  SetTextColor(dc_, textColor_);
  TextOutW(dc_, Px(at.x - offset(horizontal, size.cx)), Px(at.y - offset(vertical, size.cy)),
           wide.c_str(), static_cast<int>(wide.size()));
}

double TWin32Canvas::TextWidth(std::string_view text) {
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

double TWin32Canvas::TextHeight() {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  return metrics.tmHeight;
}

void TWin32Canvas::SetClip(const TRectF& rect) {
  // IntersectClipRect can only narrow the region, so a former clip must go first, or the two would
  // combine.
  SelectClipRgn(dc_, nullptr);
  IntersectClipRect(dc_, Px(rect.left), Px(rect.top), Px(rect.right), Px(rect.bottom));
}

void TWin32Canvas::ResetClip() {
  SelectClipRgn(dc_, nullptr);
}
