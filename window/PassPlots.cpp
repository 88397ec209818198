#include "window/PassPlots.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "integration/Integrands.h"
#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "runtime/FormatShortest.h"
#include "window/PassTable.h"

namespace {

// Lengths in 96-dpi pixels.
constexpr double kGap = 4;
constexpr double kMarker = 3;
// Narrower rectangles are filled without outlines, which would cover their fill.
constexpr double kLeastOutlinedWidth = 4;

constexpr const char* kChangeName = "|S_k - S_(k-1)|";
constexpr const char* kErrorName = "|S_k - I|";

struct TFrame {
  TRectF plot;   // where the data go
  double scale;  // canvas pixels per 96-dpi pixel
};

// Clears the canvas, writes the title and under it the name of the vertical axis, and leaves
// room for the value labels left of the plot, the horizontal axis's name right of it and its
// labels under it.
TFrame Prepare(TCanvas& canvas, std::string_view title, std::string_view widestLabel,
               std::string_view yName, std::string_view xName) {
  const double scale = canvas.PixelsPerInch() / 96.0;
  canvas.SetPen(TColor::Window, 0, TPenStyle::None);
  canvas.SetBrush(TColor::Window);
  canvas.Rectangle({0, 0, canvas.Width(), canvas.Height()});
  const double line = canvas.TextHeight();
  const double gap = kGap * scale;
  canvas.SetPen(TColor::WindowText, scale);
  canvas.Text({gap, gap}, title, TAlign::Start, TAlign::Start);
  const double left = canvas.TextWidth(widestLabel) + 2 * gap;
  const TRectF plot{left, 2 * line + 3 * gap, canvas.Width() - canvas.TextWidth(xName) - 3 * gap,
                    canvas.Height() - line - 2 * gap};
  canvas.Text({left, plot.top - gap}, yName, TAlign::Start, TAlign::End);
  return {plot, scale};
}

// The name of the horizontal axis right of the plot, at height y.
void NameXAxis(TCanvas& canvas, const TFrame& frame, double y, std::string_view name) {
  canvas.SetPen(TColor::WindowText, frame.scale);
  canvas.Text({frame.plot.right + kGap * frame.scale, y}, name, TAlign::Start, TAlign::Center);
}

bool Drawable(const TFrame& frame) {
  return frame.plot.Width() > 1 && frame.plot.Height() > 1;
}

// A linear map of [from0, from1] onto [to0, to1].
struct TAxis {
  double from0, from1, to0, to1;
  double operator()(double v) const { return to0 + (v - from0) / (from1 - from0) * (to1 - to0); }
};

constexpr double kPi = 3.141592653589793;
// The integrands' table says what lies between two samples: x has no period, cos and sin 2π.
constexpr double kBeyondTrig = 9223372036854775808.0;  // 2^63: cos and sin are 0 from here on

double Period(TIntegrand f) {
  return f == IntegrandCos || f == IntegrandSin ? 2 * kPi : INFINITY;
}

// The least and greatest value of f over [lo, hi]: its ends, and for cos and sin the peaks and
// troughs between them (cos at kπ, sin at π/2 + kπ).
std::pair<double, double> RangeOver(TIntegrand f, double lo, double hi) {
  const double atLo = f(lo), atHi = f(hi);
  double least = std::min(atLo, atHi), greatest = std::max(atLo, atHi);
  if (!std::isfinite(Period(f)) || hi <= -kBeyondTrig || lo >= kBeyondTrig)
    return {least, greatest};
  if (hi - lo >= Period(f)) return {std::min(least, -1.0), std::max(greatest, 1.0)};
  const double shift = f == IntegrandSin ? kPi / 2 : 0;
  for (double k = std::ceil((lo - shift) / kPi); k * kPi + shift <= hi; ++k) {
    const double peak = std::fmod(std::fabs(k), 2) == 0 ? 1.0 : -1.0;
    least = std::min(least, peak), greatest = std::max(greatest, peak);
  }
  return {least, greatest};
}

// A pixel column holding more than about a quarter of a period would show a false, slower wave
// through samples at the columns: from there on, each column shows f's range over it.
bool NeedsBand(TIntegrand f, double columnWidth) {
  return columnWidth > Period(f) / 4;
}

// Of the rectangles a pixel column holds, this many at most are looked at one by one; beyond,
// f's range over the column stands for their heights.
constexpr std::int64_t kMostRectanglesLookedAt = 16;

// A short label: four significant digits at most, trailing zeros dropped.
std::string ShortLabel(double value, std::string_view separator) {
  std::string text = FormatFixed(value, 4, 6, separator);
  if (text.find('E') != std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.ends_with(separator)) text.resize(text.size() - separator.size());
  return text;
}

// The plot's title: the function and the pass, with the pass's count and width where the canvas
// has room (a narrow table leaves them out).
std::string RectanglesTitle(TCanvas& canvas, const TPassRecord& record, int row,
                            std::string_view separator) {
  if (record.f == nullptr) return "Вычислений ещё не было";
  if (row < 0 || row >= static_cast<int>(record.rows.size())) return IntegrandName(record.f);
  const std::string title = IntegrandName(record.f) + ", проход " + std::to_string(row + 1);
  const std::string detail = ": n = " + std::to_string(record.rows[row].terms) +
                             ", h = " + CompactNumber(record.rows[row].step, 4, separator);
  if (canvas.TextWidth(title + detail) + 2 * kGap * canvas.PixelsPerInch() / 96 <= canvas.Width())
    return title + detail;
  return title;
}

// f at every pixel column's edge; where a column holds much of a period, f's least and
// greatest value over each column (the band) as well.
struct TCurve {
  std::vector<double> x, y;
  bool band = false;
  std::vector<double> low, high;  // a column's, where band
};

TCurve SampleCurve(TIntegrand f, double a, double b, int columns) {
  TCurve curve;
  curve.x.resize(columns + 1), curve.y.resize(columns + 1);
  for (int i = 0; i <= columns; ++i) {
    curve.x[i] = a + (b - a) * i / columns;
    curve.y[i] = f(curve.x[i]);
  }
  curve.band = NeedsBand(f, (b - a) / columns);
  if (curve.band) {
    for (int i = 0; i < columns; ++i) {
      const auto [least, greatest] = RangeOver(f, curve.x[i], curve.x[i + 1]);
      curve.low.push_back(least), curve.high.push_back(greatest);
    }
  }
  return curve;
}

// A pass's rectangles: [x_i, x_i + h] of height f(x_i) for x_i = a, a + h, ..., b − 2h, the
// abscissa advanced by addition as the sums do. One by one, or, from kMostSeparateRectangles
// on, a step a pixel column: from left[i] to left[i + 1] (the last to where the sums stop) the
// union of the rectangles there, from the axis to their highest top and lowest bottom.
struct TSteps {
  double h = 0;
  std::int64_t terms = 0;
  std::vector<double> left, height, depth;  // depth only for steps a column
  bool Separate() const { return terms <= kMostSeparateRectangles; }
};

TSteps PassSteps(const TPassRecord& record, int row, double a, int columns) {
  TSteps steps;
  if (row < 0 || row >= static_cast<int>(record.rows.size())) return steps;
  const double h = steps.h = record.rows[row].step;
  const std::int64_t terms = steps.terms = record.rows[row].terms;
  if (steps.Separate()) {
    double x = a;
    for (std::int64_t i = 0; i < terms; ++i, x += h) {
      steps.left.push_back(x);
      steps.height.push_back(record.f(x));
    }
    return steps;
  }
  const std::int64_t count = std::min<std::int64_t>(terms, columns);
  for (std::int64_t c = 0; c < count; ++c) {
    const std::int64_t first = c * terms / count, next = (c + 1) * terms / count;
    const double x0 = a + static_cast<double>(first) * h;
    double least = INFINITY, greatest = -INFINITY;
    if (next - first <= kMostRectanglesLookedAt) {
      for (std::int64_t i = first; i < next; ++i) {
        const double y = record.f(a + static_cast<double>(i) * h);
        least = std::min(least, y), greatest = std::max(greatest, y);
      }
    } else {
      std::tie(least, greatest) = RangeOver(record.f, x0, a + static_cast<double>(next - 1) * h);
    }
    steps.left.push_back(x0);
    steps.height.push_back(std::max(greatest, 0.0));
    steps.depth.push_back(std::min(least, 0.0));
  }
  return steps;
}

// The least and greatest value drawn, 0 among them; never an empty range.
std::pair<double, double> ValueRange(const TCurve& curve, const TSteps& steps) {
  double low = 0, high = 0;
  for (double y : curve.y) low = std::min(low, y), high = std::max(high, y);
  for (double y : curve.low) low = std::min(low, y);
  for (double y : curve.high) high = std::max(high, y);
  for (double y : steps.height) low = std::min(low, y), high = std::max(high, y);
  for (double y : steps.depth) low = std::min(low, y);
  if (!(high > low)) high = low + 1;
  return {low, high};
}

// Where values land on the canvas: [a, b] across, the values up.
struct TView {
  double a, b;
  TAxis X, Y;
  double scale;
};

void DrawSeparateRectangles(TCanvas& canvas, const TView& view, const TSteps& steps) {
  const TAxis& X = view.X;
  const TAxis& Y = view.Y;
  // Outlines only where they leave the fill visible between them; below that a fill alone,
  // its edges on whole pixels, so that neighbours meet without a smoothed seam.
  const bool outlined = X(view.a + steps.h) - X(view.a) >= kLeastOutlinedWidth * view.scale;
  if (outlined)
    canvas.SetPen(TColor::WindowText, view.scale);
  else
    canvas.SetPen(TColor::Highlight, 0, TPenStyle::None);
  const auto edge = [outlined](double v) { return outlined ? v : std::round(v); };
  for (std::size_t i = 0; i < steps.left.size(); ++i)
    canvas.Rectangle({edge(X(steps.left[i])), edge(Y(std::max(steps.height[i], 0.0))),
                      edge(X(steps.left[i] + steps.h)), edge(Y(std::min(steps.height[i], 0.0)))});
}

// The tops left to right, then, where any step reaches below the axis, the bottoms back.
void DrawStepOutline(TCanvas& canvas, const TView& view, const TSteps& steps, double end) {
  const TAxis& X = view.X;
  const TAxis& Y = view.Y;
  const auto right = [&](std::size_t i) {
    return i + 1 < steps.left.size() ? steps.left[i + 1] : end;
  };
  std::vector<TPointF> outline{{X(view.a), Y(0)}};
  for (std::size_t i = 0; i < steps.left.size(); ++i) {
    outline.push_back({X(steps.left[i]), Y(steps.height[i])});
    outline.push_back({X(right(i)), Y(steps.height[i])});
  }
  outline.push_back({X(end), Y(0)});
  if (std::any_of(steps.depth.begin(), steps.depth.end(), [](double d) { return d < 0; })) {
    for (std::size_t i = steps.left.size(); i-- > 0;) {
      outline.push_back({X(right(i)), Y(steps.depth[i])});
      outline.push_back({X(steps.left[i]), Y(steps.depth[i])});
    }
  }
  canvas.SetPen(TColor::Highlight, view.scale);
  canvas.Polygon(outline);
}

void DrawSteps(TCanvas& canvas, const TView& view, const TSteps& steps, TIntegrand f) {
  if (steps.left.empty()) return;
  const double end =
      view.a + static_cast<double>(steps.terms) * steps.h;  // b − h: where the sums stop
  canvas.SetBrush(TColor::Highlight);
  if (steps.Separate())
    DrawSeparateRectangles(canvas, view, steps);
  else
    DrawStepOutline(canvas, view, steps, end);
  // The last subinterval, left out of every sum: outlined, never filled.
  canvas.SetNoBrush();
  canvas.SetPen(TColor::GrayText, view.scale, TPenStyle::Dash);
  const double top = f(end);
  canvas.Rectangle(
      {view.X(end), view.Y(std::max(top, 0.0)), view.X(view.b), view.Y(std::min(top, 0.0))});
}

// The curve, or the band between the least and the greatest value over each column as one
// outline (the tops left to right, the bottoms back), filled unless rectangles fill it already.
void DrawCurve(TCanvas& canvas, const TView& view, const TCurve& curve, bool overRectangles) {
  const TAxis& X = view.X;
  const TAxis& Y = view.Y;
  canvas.SetPen(TColor::WindowText, 1.5 * view.scale);
  if (!curve.band) {
    std::vector<TPointF> points(curve.x.size());
    for (std::size_t i = 0; i < curve.x.size(); ++i) points[i] = {X(curve.x[i]), Y(curve.y[i])};
    canvas.Polyline(points);
    return;
  }
  const std::size_t columns = curve.low.size();
  std::vector<TPointF> outline;
  for (std::size_t i = 0; i < columns; ++i) {
    outline.push_back({X(curve.x[i]), Y(curve.high[i])});
    outline.push_back({X(curve.x[i + 1]), Y(curve.high[i])});
  }
  for (std::size_t i = columns; i-- > 0;) {
    outline.push_back({X(curve.x[i + 1]), Y(curve.low[i])});
    outline.push_back({X(curve.x[i]), Y(curve.low[i])});
  }
  if (overRectangles)
    canvas.SetNoBrush();
  else
    canvas.SetBrush(TColor::WindowText);
  canvas.Polygon(outline);
}

// The limits under the axis, the largest and smallest values beside it, none over another.
void LabelRectangles(TCanvas& canvas, const TFrame& frame, const TView& view,
                     std::pair<double, double> range, std::string_view separator) {
  const TRectF& plot = frame.plot;
  const TAxis& Y = view.Y;
  const double s = frame.scale;
  NameXAxis(canvas, frame, Y(0), "x");
  canvas.SetPen(TColor::WindowText, s);
  const double below = plot.bottom + kGap * s;
  const std::string from = FormatShortest(view.a, separator);
  const std::string to = FormatShortest(view.b, separator);
  canvas.Text({plot.left, below}, from, TAlign::Start, TAlign::Start);
  if (canvas.TextWidth(from) + canvas.TextWidth(to) + kGap * s <= plot.Width())
    canvas.Text({plot.right, below}, to, TAlign::End, TAlign::Start);
  const double beside = plot.left - kGap * s;
  const double line = canvas.TextHeight();
  std::vector<double> taken;
  const auto label = [&](double value, const std::string& text) {
    for (double y : taken)
      if (std::fabs(Y(value) - y) < line) return;
    taken.push_back(Y(value));
    canvas.Text({beside, Y(value)}, text, TAlign::End, TAlign::Center);
  };
  const auto [low, high] = range;
  label(0, "0");
  label(high, ShortLabel(high, separator));
  if (low < 0) label(low, ShortLabel(low, separator));
}

// The legend in the line of the vertical axis's name: what each mark stands for.
void DrawLegend(TCanvas& canvas, const TFrame& frame, bool withError) {
  const double s = frame.scale;
  const double gap = kGap * s;
  double x = frame.plot.left;
  const double y = frame.plot.top - gap - canvas.TextHeight() / 2;
  const double r = kMarker * s;
  canvas.SetPen(TColor::WindowText, s);
  canvas.SetBrush(TColor::WindowText);
  canvas.Rectangle({x, y - r, x + 2 * r, y + r});
  x += 2 * r + gap;
  canvas.Text({x, y}, kChangeName, TAlign::Start, TAlign::Center);
  x += canvas.TextWidth(kChangeName) + 2 * gap;
  if (withError) {
    canvas.Line({x, y - r}, {x + 2 * r, y + r});
    canvas.Line({x, y + r}, {x + 2 * r, y - r});
    x += 2 * r + gap;
    canvas.Text({x, y}, kErrorName, TAlign::Start, TAlign::Center);
  }
}

bool OnLogScale(double v) {
  return v > 0 && std::isfinite(v);
}

// The convergence plot's scale: whole decades around every non-zero change and error and the
// accuracy, with the lowest of them strictly above the bottom edge (a point there would read
// as a change of 0). A change or error of 0 has no place on the scale: it goes on a line of its
// own, "0", below the scale and apart from it.
struct TDecades {
  int low, high;
  bool zero;     // a line for 0 below the scale
  TRectF plot;   // the scale's, above the line for 0
  double zeroY;  // that line's
  TAxis K, Y;    // passes across, decades up
  double At(double v) const { return v == 0 ? zeroY : Y(std::log10(v)); }
};

TDecades DecadesFor(const TPassRecord& record, const std::vector<double>& errors,
                    const TFrame& frame, double line) {
  const std::size_t n = record.rows.size();
  double lowest = record.accuracy > 0 ? record.accuracy : 1;
  double highest = lowest;
  bool zero = false;
  for (std::size_t i = 0; i < n; ++i) {
    for (double v : {std::fabs(record.rows[i].change), errors[i]}) {
      if (OnLogScale(v)) lowest = std::min(lowest, v), highest = std::max(highest, v);
      zero = zero || v == 0;
    }
  }
  const int low = static_cast<int>(std::ceil(std::log10(lowest))) - 1;
  int high = static_cast<int>(std::ceil(std::log10(highest)));
  if (high <= low) high = low + 1;
  TRectF plot = frame.plot;
  const double zeroY = plot.bottom - line / 2;
  if (zero) plot.bottom -= 2 * line;
  return {low,
          high,
          zero,
          plot,
          zeroY,
          {0.5, static_cast<double>(n) + 0.5, plot.left, plot.right},
          {static_cast<double>(low), static_cast<double>(high), plot.bottom, plot.top}};
}

// Decade lines, as many labelled as fit, the line for 0, and the passes' numbers under the
// plot, as many as fit.
void DrawDecades(TCanvas& canvas, const TFrame& frame, const TDecades& scale, std::size_t n) {
  const TRectF& plot = scale.plot;
  const double s = frame.scale;
  const double gap = kGap * s;
  const double line = canvas.TextHeight();
  const int every = std::max(
      1, static_cast<int>(std::ceil((scale.high - scale.low) * 1.5 * line / plot.Height())));
  for (int d = scale.low; d <= scale.high; d += every) {
    canvas.SetPen(TColor::GrayText, s);
    canvas.Line({plot.left, scale.Y(d)}, {plot.right, scale.Y(d)});
    canvas.SetPen(TColor::WindowText, s);
    canvas.Text({plot.left - gap, scale.Y(d)}, "1E" + std::to_string(d), TAlign::End,
                TAlign::Center);
  }
  if (scale.zero) canvas.Text({plot.left - gap, scale.zeroY}, "0", TAlign::End, TAlign::Center);
  NameXAxis(canvas, frame, frame.plot.bottom, "k");
  canvas.SetPen(TColor::WindowText, s);
  const std::size_t kEvery = std::max<std::size_t>(
      1, static_cast<std::size_t>(
             std::ceil(n * 2 * canvas.TextWidth(std::to_string(kMaxPasses)) / plot.Width())));
  for (std::size_t k = 1; k <= n; k += kEvery)
    canvas.Text({scale.K(static_cast<double>(k)), frame.plot.bottom + gap}, std::to_string(k),
                TAlign::Center, TAlign::Start);
}

// The accuracy's dashed line, named above it, or under it where the legend is that near.
void DrawAccuracy(TCanvas& canvas, const TDecades& scale, double accuracy, double s) {
  const TRectF& plot = scale.plot;
  const double gap = kGap * s;
  const double y = scale.At(accuracy);
  canvas.SetPen(TColor::Highlight, 1.5 * s, TPenStyle::Dash);
  canvas.Line({plot.left, y}, {plot.right, y});
  canvas.SetPen(TColor::Highlight, s);
  const bool under = y - gap / 2 - canvas.TextHeight() < plot.top;
  canvas.Text({plot.left + gap, y + (under ? gap / 2 : -gap / 2)}, "точность", TAlign::Start,
              under ? TAlign::Start : TAlign::End);
}

// The errors joined and as crosses, the changes joined and as squares, the chosen pass's larger;
// a change hollow where off the scale (0 on its own line), an overflowing value on the top edge.
void DrawSeries(TCanvas& canvas, const TDecades& scale, const TPassRecord& record,
                const std::vector<double>& errors, int row, double s) {
  const std::size_t n = record.rows.size();
  const auto change = [&](std::size_t i) { return std::fabs(record.rows[i].change); };
  const auto at = [&](std::size_t i, double v) {
    return TPointF{scale.K(static_cast<double>(i) + 1),
                   std::isfinite(v) ? scale.At(v) : scale.plot.top};
  };
  // Each series joined where it stays on the scale.
  const auto join = [&](const auto& value, TColor color) {
    std::vector<TPointF> points;
    canvas.SetPen(color, s);
    for (std::size_t i = 0; i <= n; ++i) {
      if (i < n && OnLogScale(value(i))) {
        points.push_back(at(i, value(i)));
        continue;
      }
      if (points.size() > 1) canvas.Polyline(points);
      points.clear();
    }
  };
  join([&](std::size_t i) { return errors[i]; }, TColor::GrayText);
  join(change, TColor::WindowText);
  canvas.SetPen(TColor::WindowText, s);
  const double r = kMarker * s;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(errors[i])) continue;
    const TPointF p = at(i, errors[i]);
    canvas.Line({p.x - r, p.y - r}, {p.x + r, p.y + r});
    canvas.Line({p.x - r, p.y + r}, {p.x + r, p.y - r});
  }
  for (std::size_t i = 0; i < n; ++i) {
    const bool chosen = static_cast<int>(i) == row;
    const double size = (chosen ? 2 : 1) * r;
    const TPointF p = at(i, change(i));
    canvas.SetPen(chosen ? TColor::Highlight : TColor::WindowText, s);
    if (OnLogScale(change(i)))
      canvas.SetBrush(chosen ? TColor::Highlight : TColor::WindowText);
    else
      canvas.SetNoBrush();
    canvas.Rectangle({p.x - size, p.y - size, p.x + size, p.y + size});
  }
}

}  // namespace

void DrawRectangles(TCanvas& canvas, const TPassRecord& record, int row,
                    std::string_view separator) {
  const double a = std::min(record.lower, record.upper);
  const double b = std::max(record.lower, record.upper);
  const TFrame frame =
      Prepare(canvas, RectanglesTitle(canvas, record, row, separator), "-0,0000", "f(x)", "x");
  if (record.f == nullptr || !(a < b) || !std::isfinite(b - a) || !Drawable(frame)) return;
  const TRectF& plot = frame.plot;
  const int columns = std::max(2, static_cast<int>(plot.Width()));
  const TCurve curve = SampleCurve(record.f, a, b, columns);
  const TSteps steps = PassSteps(record, row, a, columns);
  const auto [low, high] = ValueRange(curve, steps);
  const double pad = (high - low) * 0.05;
  const TView view{a, b, TAxis{a, b, plot.left, plot.right},
                   TAxis{low - pad, high + pad, plot.bottom, plot.top}, frame.scale};

  canvas.SetClip(plot);
  DrawSteps(canvas, view, steps, record.f);
  canvas.SetPen(TColor::GrayText, frame.scale);
  canvas.Line({plot.left, view.Y(0)}, {plot.right, view.Y(0)});
  DrawCurve(canvas, view, curve, !steps.left.empty());
  canvas.ResetClip();
  LabelRectangles(canvas, frame, view, {low, high}, separator);
}

void DrawConvergence(TCanvas& canvas, const TPassRecord& record, int row) {
  const TFrame frame = Prepare(canvas, "Изменение и ошибка по проходам", "1E-300", "", "k");
  const std::size_t n = record.rows.size();
  const double s = frame.scale;
  DrawLegend(canvas, frame, !std::isnan(record.exact));
  if (n == 0 || !Drawable(frame)) return;

  // The true errors |S_k − I|, where the integral is known.
  std::vector<double> errors(n, NAN);
  if (!std::isnan(record.exact))
    for (std::size_t i = 0; i < n; ++i) errors[i] = std::fabs(record.rows[i].sum - record.exact);
  const TDecades scale = DecadesFor(record, errors, frame, canvas.TextHeight());
  if (!(scale.plot.Width() > 1 && scale.plot.Height() > 1)) return;
  DrawDecades(canvas, frame, scale, n);
  const TRectF& plot = scale.plot;
  canvas.SetClip({plot.left - kMarker * 2 * s, plot.top - kMarker * 2 * s,
                  plot.right + kMarker * 2 * s, frame.plot.bottom + kMarker * 2 * s});
  DrawAccuracy(canvas, scale, record.accuracy, s);
  DrawSeries(canvas, scale, record, errors, row, s);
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
  std::string text = std::string("График изменения сумм ") + kChangeName + " по проходам 1–" +
                     std::to_string(record.rows.size()) +
                     " в логарифмическом масштабе, с линией точности " +
                     FormatShortest(record.accuracy, separator);
  if (!std::isnan(record.exact))
    text += " и ошибкой " + std::string(kErrorName) +
            " против интеграла I = " + FormatShortest(record.exact, separator);
  if (row >= 0 && row < static_cast<int>(record.rows.size()))
    text += "; выбран проход " + std::to_string(record.rows[row].pass);
  return text + ".";
}
