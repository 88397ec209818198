/*
 * Maps canvas calls onto a QPainter, turning points and rectangles into Qt's floating-point types
 * and colour roles into palette colours. Pen, brush and clip stay set on the painter, so a drawing
 * call uses whatever was set last. Text is measured with the font the painter has at that moment,
 * so TextWidth and TextHeight agree with Text as long as the font stays the same.
 */
#include "widgets/qt/QtCanvas.h"

#include <QPolygonF>

#include "widgets/qt/QtText.h"

namespace {

QPolygonF ToPolygon(const std::vector<TPointF>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPointF& p : points) polygon.append({p.x, p.y});
  return polygon;
}

QRectF ToRect(const TRectF& r) {
  // The corners may come in either order: left 10 and right 4 become a rectangle from 4 to 10, not
  // one of width -6.
  return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized();
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter, QSizeF size, double pixelsPerInch, const QPalette& palette)
    : painter_(painter), size_(size), pixelsPerInch_(pixelsPerInch), palette_(palette) {
  painter_.setRenderHint(QPainter::Antialiasing);
}

// The Active group is asked for whether or not the window has the focus, so a drawing keeps its
// colours when the focus moves; grey text is the Disabled group's text colour.
QColor TQtCanvas::Color(TColor color) const {
  switch (color) {
    case TColor::Window:
      return palette_.color(QPalette::Active, QPalette::Base);
    case TColor::WindowText:
      return palette_.color(QPalette::Active, QPalette::Text);
    case TColor::Highlight:
      return palette_.color(QPalette::Active, QPalette::Highlight);
    case TColor::GrayText:
      return palette_.color(QPalette::Disabled, QPalette::Text);
  }
  return {};
}

void TQtCanvas::SetPen(TColor color, double width, TPenStyle style) {
  if (style == TPenStyle::None) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen pen(Color(color), width);
  pen.setStyle(style == TPenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
  // A flat cap ends the line at its end point; a square one would lengthen it by half the pen's
  // width.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
}

void TQtCanvas::SetBrush(TColor color) {
  painter_.setBrush(Color(color));
}

void TQtCanvas::SetNoBrush() {
  painter_.setBrush(Qt::NoBrush);
}

void TQtCanvas::Line(TPointF from, TPointF to) {
  painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void TQtCanvas::Polyline(const std::vector<TPointF>& points) {
  painter_.drawPolyline(ToPolygon(points));
}

void TQtCanvas::Polygon(const std::vector<TPointF>& points) {
  painter_.drawPolygon(ToPolygon(points));
}

void TQtCanvas::Rectangle(const TRectF& rect) {
  painter_.drawRect(ToRect(rect));
}

void TQtCanvas::Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) {
  const QString string = ToQString(text);
  const QFontMetricsF metrics(painter_.font());
  const double width = metrics.horizontalAdvance(string);
  const double height = metrics.height();
  // The share of the text's extent that lies before the anchor. For a text 40 wide at x = 100,
  // Start puts the left edge at 100, Center at 80 and the remaining alignment at 60.
  const auto offset = [](TAlign align, double extent) {
    return align == TAlign::Start ? 0.0 : align == TAlign::Center ? extent / 2 : extent;
  };
  const QRectF box(at.x - offset(horizontal, width), at.y - offset(vertical, height), width,
                   height);
  painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, string);
}

double TQtCanvas::TextWidth(std::string_view text) {
  return QFontMetricsF(painter_.font()).horizontalAdvance(ToQString(text));
}

double TQtCanvas::TextHeight() {
  return QFontMetricsF(painter_.font()).height();
}

void TQtCanvas::SetClip(const TRectF& rect) {
  painter_.setClipRect(ToRect(rect));
}

void TQtCanvas::ResetClip() {
  painter_.setClipping(false);
}
