/*
 * Records drawing calls as one flat list of numbers, with the texts in a list beside it, and sends
 * both to the page in Flush(). Each call appends an opcode and its operands, so the order of calls
 * is the order of drawing. Measuring text is not recorded: it asks the page at once.
 */
#include "widgets/web/WebCanvas.h"

#include "widgets/web/Dom.h"

namespace {

// The opcodes dom.js's web_canvas_paint replays.
enum TOp { kPen = 1, kBrush, kPolyline, kPolygon, kRectangle, kText, kClip, kResetClip };

double Align(TAlign align) {
  return align == TAlign::Start ? 0 : align == TAlign::Center ? 1 : 2;
}

}  // namespace

TWebCanvas::TWebCanvas(double width, double height, std::string font)
    : width_(width), height_(height), font_(std::move(font)) {}

void TWebCanvas::SetPen(TColor color, double width, TPenStyle style) {
  const double dash = style == TPenStyle::Solid ? 0 : style == TPenStyle::Dash ? 1 : 2;
  ops_.insert(ops_.end(), {kPen, static_cast<double>(color), width, dash});
}

void TWebCanvas::SetBrush(TColor color) {
  ops_.insert(ops_.end(), {kBrush, static_cast<double>(color)});
}

void TWebCanvas::SetNoBrush() {
  // -1 in place of a colour means no fill.
  ops_.insert(ops_.end(), {kBrush, -1});
}

// The count comes first, as the length varies: a line from (0, 0) to (10, 5) becomes 3, 2, 0, 0,
// 10, 5.
void TWebCanvas::Points(double op, const std::vector<TPointF>& points) {
  ops_.insert(ops_.end(), {op, static_cast<double>(points.size())});
  for (const TPointF& p : points) ops_.insert(ops_.end(), {p.x, p.y});
}

void TWebCanvas::Line(TPointF from, TPointF to) {
  Points(kPolyline, {from, to});
}

void TWebCanvas::Polyline(const std::vector<TPointF>& points) {
  Points(kPolyline, points);
}

void TWebCanvas::Polygon(const std::vector<TPointF>& points) {
  Points(kPolygon, points);
}

void TWebCanvas::Rectangle(const TRectF& r) {
  // Sends the four edges, not a width and height.
  ops_.insert(ops_.end(), {kRectangle, r.left, r.top, r.right, r.bottom});
}

void TWebCanvas::Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) {
  ops_.insert(ops_.end(), {kText, at.x, at.y, Align(horizontal), Align(vertical),
                           static_cast<double>(texts_.size())});
  texts_.emplace_back(text);
}

double TWebCanvas::TextWidth(std::string_view text) {
  if (text.empty()) return 0;
  return web_canvas_measure(font_.c_str(), std::string(text).c_str());
}

double TWebCanvas::TextHeight() {
  // 0 means not yet measured; null instead of a text asks for the height.
  if (textHeight_ == 0) textHeight_ = web_canvas_measure(font_.c_str(), nullptr);
  return textHeight_;
}

void TWebCanvas::SetClip(const TRectF& r) {
  ops_.insert(ops_.end(), {kClip, r.left, r.top, r.right, r.bottom});
}

void TWebCanvas::ResetClip() {
  ops_.push_back(kResetClip);
}

void TWebCanvas::Flush(int element) {
  web_canvas_paint(element, ops_.data(), static_cast<int>(ops_.size()), web::Joined(texts_).c_str(),
                   font_.c_str());
  // Emptied so that a second Flush() does not repeat the drawing.
  ops_.clear();
  texts_.clear();
}
