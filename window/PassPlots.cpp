#include "window/PassPlots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "runtime/FormatShortest.h"
#include "window/PassTable.h"

namespace {

// Lengths in 96-dpi pixels.
constexpr double kGap = 4;
constexpr double kMarker = 3;

struct TFrame {
  TRectF plot;   // where the data go
  double scale;  // canvas pixels per 96-dpi pixel
};

// Clears the canvas, writes the title above the plot and leaves room for the labels.
TFrame Prepare(TCanvas& canvas, std::string_view title, std::string_view widestLabel) {
  const double scale = canvas.PixelsPerInch() / 96.0;
  canvas.SetPen(TColor::Window, 0, TPenStyle::None);
  canvas.SetBrush(TColor::Window);
  canvas.Rectangle({0, 0, canvas.Width(), canvas.Height()});
  const double line = canvas.TextHeight();
  const double gap = kGap * scale;
  canvas.SetPen(TColor::WindowText, scale);
  canvas.Text({gap, gap}, title, TAlign::Start, TAlign::Start);
  const TRectF plot{canvas.TextWidth(widestLabel) + 2 * gap, line + 2 * gap,
                    canvas.Width() - 3 * gap, canvas.Height() - line - 2 * gap};
  return {plot, scale};
}

bool Drawable(const TFrame& frame) {
  return frame.plot.Width() > 1 && frame.plot.Height() > 1;
}

// A linear map of [from0, from1] onto [to0, to1].
struct TAxis {
  double from0, from1, to0, to1;
  double operator()(double v) const { return to0 + (v - from0) / (from1 - from0) * (to1 - to0); }
};

// A short label: four significant digits at most, trailing zeros dropped.
std::string ShortLabel(double value, std::string_view separator) {
  std::string text = FormatFixed(value, 4, 6, separator);
  if (text.find('E') != std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.ends_with(separator)) text.resize(text.size() - separator.size());
  return text;
}

}  // namespace

void DrawRectangles(TCanvas& canvas, const TPassRecord& record, int row,
                    std::string_view separator) {
  const bool haveRow = row >= 0 && row < static_cast<int>(record.rows.size());
  const std::string title = record.f == nullptr ? std::string("Вычислений ещё не было")
                            : haveRow
                                ? IntegrandName(record.f) + ", проход " + std::to_string(row + 1)
                                : IntegrandName(record.f);
  const double a = std::min(record.lower, record.upper);
  const double b = std::max(record.lower, record.upper);
  const TFrame frame = Prepare(canvas, title, "-0,0000");
  if (record.f == nullptr || !(a < b) || !std::isfinite(b - a) || !Drawable(frame)) return;
  const TRectF& plot = frame.plot;

  // f at every pixel column, and the pass's rectangles: [x_i, x_i + h] of height f(x_i) for
  // x_i = a, a + h, ..., b − 2h, the abscissa advanced by addition as the sums do.
  const int columns = std::max(2, static_cast<int>(plot.Width()));
  std::vector<double> curveX(columns + 1), curveY(columns + 1);
  for (int i = 0; i <= columns; ++i) {
    curveX[i] = a + (b - a) * i / columns;
    curveY[i] = record.f(curveX[i]);
  }
  double h = 0;
  std::int64_t terms = 0;
  std::vector<double> left, height;  // a step function; one entry a pixel at most
  if (haveRow) {
    h = record.rows[row].step;
    terms = record.rows[row].terms;
    if (terms <= kMostSeparateRectangles) {
      double x = a;
      for (std::int64_t i = 0; i < terms; ++i, x += h) {
        left.push_back(x);
        height.push_back(record.f(x));
      }
    } else {
      // No more steps than pixel columns: every stride-th rectangle stands for its neighbours.
      const std::int64_t stride = (terms + columns - 1) / columns;
      for (std::int64_t i = 0; i < terms; i += stride) {
        left.push_back(a + static_cast<double>(i) * h);
        height.push_back(record.f(left.back()));
      }
    }
  }

  double low = 0, high = 0;
  for (double y : curveY) low = std::min(low, y), high = std::max(high, y);
  for (double y : height) low = std::min(low, y), high = std::max(high, y);
  if (!(high > low)) high = low + 1;
  const double pad = (high - low) * 0.05;
  const TAxis X{a, b, plot.left, plot.right};
  const TAxis Y{low - pad, high + pad, plot.bottom, plot.top};
  const double s = frame.scale;

  canvas.SetClip(plot);
  if (!left.empty()) {
    const double end = a + static_cast<double>(terms) * h;  // b − h: where the sums stop
    canvas.SetBrush(TColor::Highlight);
    if (terms <= kMostSeparateRectangles) {
      canvas.SetPen(TColor::WindowText, s);
      for (std::size_t i = 0; i < left.size(); ++i)
        canvas.Rectangle(
            {X(left[i]), Y(std::max(height[i], 0.0)), X(left[i] + h), Y(std::min(height[i], 0.0))});
    } else {
      std::vector<TPointF> outline{{X(a), Y(0)}};
      for (std::size_t i = 0; i < left.size(); ++i) {
        const double right = i + 1 < left.size() ? left[i + 1] : end;
        outline.push_back({X(left[i]), Y(height[i])});
        outline.push_back({X(right), Y(height[i])});
      }
      outline.push_back({X(end), Y(0)});
      canvas.SetPen(TColor::Highlight, s);
      canvas.Polygon(outline);
    }
    // The last subinterval, left out of every sum: outlined, never filled.
    canvas.SetNoBrush();
    canvas.SetPen(TColor::GrayText, s, TPenStyle::Dash);
    const double top = record.f(end);
    canvas.Rectangle({X(end), Y(std::max(top, 0.0)), X(b), Y(std::min(top, 0.0))});
  }

  canvas.SetPen(TColor::GrayText, s);
  canvas.Line({plot.left, Y(0)}, {plot.right, Y(0)});
  std::vector<TPointF> curve(curveX.size());
  for (std::size_t i = 0; i < curveX.size(); ++i) curve[i] = {X(curveX[i]), Y(curveY[i])};
  canvas.SetPen(TColor::WindowText, 1.5 * s);
  canvas.Polyline(curve);
  canvas.ResetClip();

  // The limits under the axis, the largest and smallest values beside it.
  canvas.SetPen(TColor::WindowText, s);
  const double below = plot.bottom + kGap * s;
  canvas.Text({plot.left, below}, FormatShortest(a, separator), TAlign::Start, TAlign::Start);
  canvas.Text({plot.right, below}, FormatShortest(b, separator), TAlign::End, TAlign::Start);
  const double beside = plot.left - kGap * s;
  canvas.Text({beside, Y(high)}, ShortLabel(high, separator), TAlign::End, TAlign::Center);
  canvas.Text({beside, Y(0)}, "0", TAlign::End, TAlign::Center);
  if (low < 0)
    canvas.Text({beside, Y(low)}, ShortLabel(low, separator), TAlign::End, TAlign::Center);
}

void DrawConvergence(TCanvas& canvas, const TPassRecord& record, int row) {
  const TFrame frame =
      Prepare(canvas, "|S_k − S_k−1| по проходам k, логарифмическая шкала", "1E-300");
  const std::size_t n = record.rows.size();
  if (n == 0 || !Drawable(frame)) return;
  const TRectF& plot = frame.plot;
  const double s = frame.scale;

  // Whole decades around every non-zero change and the accuracy.
  double lowest = record.accuracy > 0 ? record.accuracy : 1;
  double highest = lowest;
  for (const TPassRow& pass : record.rows) {
    const double change = std::fabs(pass.change);
    if (change > 0 && std::isfinite(change))
      lowest = std::min(lowest, change), highest = std::max(highest, change);
  }
  const int low = static_cast<int>(std::floor(std::log10(lowest)));
  int high = static_cast<int>(std::ceil(std::log10(highest)));
  if (high <= low) high = low + 1;
  const TAxis K{0.5, static_cast<double>(n) + 0.5, plot.left, plot.right};
  const TAxis Y{static_cast<double>(low), static_cast<double>(high), plot.bottom, plot.top};
  const auto y = [&Y](double v) { return Y(std::log10(v)); };

  // Decade lines, as many labelled as fit.
  const double line = canvas.TextHeight();
  const int every =
      std::max(1, static_cast<int>(std::ceil((high - low) * 1.5 * line / plot.Height())));
  for (int d = low; d <= high; d += every) {
    canvas.SetPen(TColor::GrayText, s);
    canvas.Line({plot.left, Y(d)}, {plot.right, Y(d)});
    canvas.SetPen(TColor::WindowText, s);
    canvas.Text({plot.left - kGap * s, Y(d)}, "1E" + std::to_string(d), TAlign::End,
                TAlign::Center);
  }
  const std::size_t kEvery = std::max<std::size_t>(
      1, static_cast<std::size_t>(
             std::ceil(n * 2 * canvas.TextWidth(std::to_string(kMaxPasses)) / plot.Width())));
  for (std::size_t k = 1; k <= n; k += kEvery)
    canvas.Text({K(static_cast<double>(k)), plot.bottom + kGap * s}, std::to_string(k),
                TAlign::Center, TAlign::Start);

  canvas.SetClip({plot.left - kMarker * 2 * s, plot.top - kMarker * 2 * s,
                  plot.right + kMarker * 2 * s, plot.bottom + kMarker * 2 * s});
  canvas.SetPen(TColor::Highlight, 1.5 * s, TPenStyle::Dash);
  canvas.Line({plot.left, y(record.accuracy)}, {plot.right, y(record.accuracy)});
  canvas.SetPen(TColor::Highlight, s);
  canvas.Text({plot.left + kGap * s, y(record.accuracy) - kGap * s / 2}, "точность", TAlign::Start,
              TAlign::End);

  // A change of 0 has no place on the scale: it sits hollow on the bottom edge; one beyond the
  // double range (an overflowing sum) hollow on the top edge.
  std::vector<TPointF> points;
  canvas.SetPen(TColor::WindowText, 1.5 * s);
  for (std::size_t i = 0; i < n; ++i) {
    const double change = std::fabs(record.rows[i].change);
    const double px = K(static_cast<double>(i) + 1);
    if (change > 0 && std::isfinite(change)) {
      points.push_back({px, y(change)});
    } else {
      if (points.size() > 1) canvas.Polyline(points);
      points.clear();
    }
  }
  if (points.size() > 1) canvas.Polyline(points);
  for (std::size_t i = 0; i < n; ++i) {
    const double change = std::fabs(record.rows[i].change);
    const bool onScale = change > 0 && std::isfinite(change);
    const bool chosen = static_cast<int>(i) == row;
    const double r = (chosen ? 2 : 1) * kMarker * s;
    const double edge = change == 0 ? plot.bottom : plot.top;
    const TPointF at{K(static_cast<double>(i) + 1), onScale ? y(change) : edge};
    canvas.SetPen(chosen ? TColor::Highlight : TColor::WindowText, s);
    if (onScale)
      canvas.SetBrush(chosen ? TColor::Highlight : TColor::WindowText);
    else
      canvas.SetNoBrush();
    canvas.Rectangle({at.x - r, at.y - r, at.x + r, at.y + r});
  }
  canvas.ResetClip();
}

std::string RectanglesDescription(const TPassRecord& record, int row, std::string_view separator) {
  if (record.f == nullptr) return "График функции: вычислений ещё не было.";
  std::string text = "График " + IntegrandName(record.f) + " от " +
                     FormatShortest(std::min(record.lower, record.upper), separator) + " до " +
                     FormatShortest(std::max(record.lower, record.upper), separator);
  if (row < 0 || row >= static_cast<int>(record.rows.size())) return text + ".";
  const TPassRow& pass = record.rows[row];
  const double end = std::max(record.lower, record.upper);
  return text + " и прямоугольники прохода " + std::to_string(pass.pass) + ": " +
         std::to_string(pass.terms) + " шириной " + FormatShortest(pass.step, separator) +
         "; последний отрезок, от " + FormatShortest(end - pass.step, separator) + " до " +
         FormatShortest(end, separator) + ", в сумму не входит и пуст.";
}

std::string ConvergenceDescription(const TPassRecord& record, int row, std::string_view separator) {
  if (record.rows.empty()) return "График изменения сумм: проходов нет.";
  std::string text = "График изменения сумм |S_k − S_k−1| по проходам 1–" +
                     std::to_string(record.rows.size()) +
                     " в логарифмическом масштабе, с линией точности " +
                     FormatShortest(record.accuracy, separator);
  if (row >= 0 && row < static_cast<int>(record.rows.size()))
    text += "; выбран проход " + std::to_string(record.rows[row].pass);
  return text + ".";
}
