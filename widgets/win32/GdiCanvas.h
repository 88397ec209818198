/*
 * Declares the canvas that paint code draws on through the TCanvas interface, backed by a GDI
 * device context. Sizes and coordinates are in the context's pixels. It owns the pens and brushes
 * it creates, but neither the context nor the font it is given.
 */
#pragma once

#include "widgets/Canvas.h"
#include "widgets/win32/Win32.h"

// The layer's canvas over a GDI device context, for one paint.
class TGdiCanvas : public TCanvas {
 public:
  TGdiCanvas(HDC dc, SIZE size, UINT dpi, HFONT font);
  ~TGdiCanvas() override;
  // A copy would delete the same pen and brush and restore the context a second time.
  TGdiCanvas(const TGdiCanvas&) = delete;
  TGdiCanvas& operator=(const TGdiCanvas&) = delete;

  double Width() const override { return size_.cx; }
  double Height() const override { return size_.cy; }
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

 private:
  void Select(HGDIOBJ pen, HGDIOBJ brush);

  HDC dc_;
  SIZE size_;
  UINT dpi_;
  // What SaveDC returned, for the destructor to restore.
  int saved_;
  // Kept even when the style is None, as Text uses it.
  COLORREF penColor_;
  HPEN pen_ = nullptr;
  bool noPen_ = false;  // GDI then fills a pixel less right and below
  HBRUSH brush_ = nullptr;
};
