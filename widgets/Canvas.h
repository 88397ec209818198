#pragma once

#include <string_view>
#include <vector>

// The user's theme colours, by role; each backend reads them from its system.
enum class TColor {
  Window,      // a control's background
  WindowText,  // text and lines on it
  Highlight,   // what is chosen or stands out
  GrayText,    // what is there but does not count
};

enum class TPenStyle { Solid, Dash, None };

struct TPointF {
  double x = 0.0;
  double y = 0.0;
};

struct TRectF {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

enum class TAlign { Start, Center, End };

// A surface to draw on, in its own pixels with y growing downwards, that each backend
// implements over its system's drawing. Drawing code written once against it
// draws the same picture on both.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  virtual double Width() const = 0;
  virtual double Height() const = 0;
  // The logical resolution: a length of n pixels at 96 dpi is n · PixelsPerInch() / 96 here.
  virtual double PixelsPerInch() const = 0;

  // Lines and outlines; `width` in this canvas's pixels.
  virtual void SetPen(TColor color, double width, TPenStyle style = TPenStyle::Solid) = 0;
  // The fill of rectangles and polygons; SetNoBrush leaves them hollow.
  virtual void SetBrush(TColor color) = 0;
  virtual void SetNoBrush() = 0;

  virtual void Line(TPointF from, TPointF to) = 0;
  virtual void Polyline(const std::vector<TPointF>& points) = 0;
  virtual void Polygon(const std::vector<TPointF>& points) = 0;
  virtual void Rectangle(const TRectF& rect) = 0;

  // One line of UTF-8 text in the control's font and the pen's colour, placed by its
  // horizontal and vertical alignment around `at`.
  virtual void Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) = 0;
  virtual double TextWidth(std::string_view text) = 0;
  virtual double TextHeight() = 0;

  // Nothing is drawn outside `rect` until the clip is reset.
  virtual void SetClip(const TRectF& rect) = 0;
  virtual void ResetClip() = 0;
};
