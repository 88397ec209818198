#pragma once

// The canvas on the page: drawing recorded on the window thread and replayed on the
// element's Canvas 2D context in one call. Not for the window.
#include <string>
#include <vector>

#include "widgets/Canvas.h"

class TWebCanvas : public TCanvas {
 public:
  TWebCanvas(double width, double height, std::string font);

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  // CSS pixels: 96 to the inch, whatever the device's pixel ratio.
  double PixelsPerInch() const override { return 96.0; }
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

  // Draws what was recorded on the canvas element `element`.
  void Flush(int element);

 private:
  void Points(double op, const std::vector<TPointF>& points);

  double width_;
  double height_;
  std::string font_;
  std::vector<double> ops_;
  std::vector<std::string> texts_;
  double textHeight_ = 0;
};
