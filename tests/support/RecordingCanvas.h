#pragma once

#include <string>
#include <utility>
#include <vector>

#include "widgets/Canvas.h"

// Keeps every drawing call with the pen, brush and clip it was made with, for tests to read;
// with an inner canvas, it also passes every call on and takes its measures from it.
class RecordingCanvas : public TCanvas {
 public:
  enum class Kind { Line, Polyline, Polygon, Rectangle, Text };
  struct Call {
    Kind kind;
    std::vector<TPointF> points;  // a rectangle's two corners, a text's anchor
    std::string text;
    TColor pen;
    TPenStyle penStyle;
    bool filled;
    TColor brush;
    bool clipped;
    TRectF clip;
    TAlign horizontal = TAlign::Start, vertical = TAlign::Start;  // a text's
  };

  RecordingCanvas(double width, double height, double dpi = 96)
      : width_(width), height_(height), dpi_(dpi) {}
  explicit RecordingCanvas(TCanvas& inner)
      : width_(inner.Width()),
        height_(inner.Height()),
        dpi_(inner.PixelsPerInch()),
        inner_(&inner) {}

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  double PixelsPerInch() const override { return dpi_; }
  void SetPen(TColor color, double width, TPenStyle style) override {
    pen_ = color, style_ = style;
    if (inner_) inner_->SetPen(color, width, style);
  }
  void SetBrush(TColor color) override {
    brush_ = color, filled_ = true;
    if (inner_) inner_->SetBrush(color);
  }
  void SetNoBrush() override {
    filled_ = false;
    if (inner_) inner_->SetNoBrush();
  }
  void Line(TPointF from, TPointF to) override {
    Add(Kind::Line, {from, to});
    if (inner_) inner_->Line(from, to);
  }
  void Polyline(const std::vector<TPointF>& points) override {
    Add(Kind::Polyline, points);
    if (inner_) inner_->Polyline(points);
  }
  void Polygon(const std::vector<TPointF>& points) override {
    Add(Kind::Polygon, points);
    if (inner_) inner_->Polygon(points);
  }
  void Rectangle(const TRectF& r) override {
    Add(Kind::Rectangle, {{r.left, r.top}, {r.right, r.bottom}});
    if (inner_) inner_->Rectangle(r);
  }
  void Text(TPointF at, std::string_view text, TAlign horizontal, TAlign vertical) override {
    Add(Kind::Text, {at}, std::string(text));
    calls.back().horizontal = horizontal, calls.back().vertical = vertical;
    if (inner_) inner_->Text(at, text, horizontal, vertical);
  }
  // Without an inner canvas, a face of 6 × 13 pixels a character at 96 dpi.
  double TextWidth(std::string_view text) override {
    if (inner_) return inner_->TextWidth(text);
    double characters = 0;
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 6.0 * characters * dpi_ / 96;
  }
  double TextHeight() override { return inner_ ? inner_->TextHeight() : 13.0 * dpi_ / 96; }
  void SetClip(const TRectF& rect) override {
    clip_ = rect, clipped_ = true;
    if (inner_) inner_->SetClip(rect);
  }
  void ResetClip() override {
    clipped_ = false;
    if (inner_) inner_->ResetClip();
  }

  std::vector<Call> calls;

  // The box a text call covers, by this canvas's measures.
  TRectF TextBox(const Call& text) {
    const double w = TextWidth(text.text), h = TextHeight();
    const auto start = [](double at, TAlign align, double size) {
      return align == TAlign::Start ? at : align == TAlign::Center ? at - size / 2 : at - size;
    };
    const double left = start(text.points[0].x, text.horizontal, w);
    const double top = start(text.points[0].y, text.vertical, h);
    return {left, top, left + w, top + h};
  }

  // The calls of one kind made with a filled brush of `brush`.
  std::vector<Call> Filled(Kind kind, TColor brush) const {
    std::vector<Call> found;
    for (const Call& call : calls)
      if (call.kind == kind && call.filled && call.brush == brush) found.push_back(call);
    return found;
  }

 private:
  void Add(Kind kind, std::vector<TPointF> points, std::string text = {}) {
    calls.push_back(
        {kind, std::move(points), std::move(text), pen_, style_, filled_, brush_, clipped_, clip_});
  }

  double width_, height_, dpi_;
  TCanvas* inner_ = nullptr;
  TColor pen_ = TColor::WindowText;
  TPenStyle style_ = TPenStyle::Solid;
  bool filled_ = false;
  TColor brush_ = TColor::Window;
  bool clipped_ = false;
  TRectF clip_;
};

// Of the pixels across drawn rectangles, halfway up the lowest (the last of `rects`), how many
// `isFill(x, y)` takes for their fill, and how many were looked at; the two edge columns aside.
template <class TIsFill>
std::pair<int, int> FillAcross(const std::vector<RecordingCanvas::Call>& rects, TIsFill isFill) {
  const double axis = rects.back().points[1].y;
  const int y = static_cast<int>((axis + rects.back().points[0].y) / 2);
  int fill = 0, all = 0;
  for (int x = static_cast<int>(rects.front().points[0].x) + 1;
       x < static_cast<int>(rects.back().points[1].x) - 1; ++x, ++all)
    fill += isFill(x, y) ? 1 : 0;
  return {fill, all};
}
