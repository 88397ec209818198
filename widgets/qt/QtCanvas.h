#pragma once

// The canvas on Qt: for the Qt backend's own files and its tests only.
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include "widgets/Canvas.h"

// Draws on a QPainter already begun, in its logical pixels, with the palette's colours and
// the painter's font.
class TQtCanvas : public TCanvas {
 public:
  TQtCanvas(QPainter& painter, QSizeF size, double pixelsPerInch, const QPalette& palette);

  double Width() const override { return size_.width(); }
  double Height() const override { return size_.height(); }
  double PixelsPerInch() const override { return pixelsPerInch_; }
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

  QColor Color(TColor color) const;

 private:
  QPainter& painter_;
  QSizeF size_;
  double pixelsPerInch_;
  QPalette palette_;
};
