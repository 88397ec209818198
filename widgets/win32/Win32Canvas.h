#pragma once

// The canvas on GDI: for the Win32 backend's own files and its tests only.
#include "widgets/Canvas.h"
#include "widgets/win32/Win32.h"

// Draws on a device context in its pixels, with the system's colours and the given font. The
// pen, brush and font it selects go back out when it does.
class TWin32Canvas : public TCanvas {
 public:
  TWin32Canvas(HDC dc, int width, int height, UINT dpi, HFONT font);
  ~TWin32Canvas() override;
  TWin32Canvas(const TWin32Canvas&) = delete;
  TWin32Canvas& operator=(const TWin32Canvas&) = delete;

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  double PixelsPerInch() const override { return dpi_; }
  void SetPen(TColor color, double width, TPenStyle style) override;
  void SetBrush(TColor color) override;
  void SetNoBrush() override;
  void Line(TPointF from, TPointF to) override;
  void Polyline(const std::vector<TPointF>& points) override;
  void Polygon(const std::vector<TPointF>& points) override;
  void Rectangle(const TRectF& rect) override;
  void Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) override;
  double TextWidth(std::string_view text) override;
  double TextHeight() override;
  void SetClip(const TRectF& rect) override;
  void ResetClip() override;

  static COLORREF Color(TColor color);

 private:
  void Select(HPEN pen);
  void Select(HBRUSH brush);

  HDC dc_;
  int width_, height_;
  UINT dpi_;
  HGDIOBJ oldPen_, oldBrush_, oldFont_;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF textColor_;
};
