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

}  // namespace

void DrawRectangles(TCanvas& canvas, const TPassRecord& record, int row,
                    std::string_view separator) {
  const bool haveRow = row >= 0 && row < static_cast<int>(record.rows.size());
  std::string title = record.f == nullptr ? std::string("Вычислений ещё не было")
                      : haveRow ? IntegrandName(record.f) + ", проход " + std::to_string(row + 1)
                                : IntegrandName(record.f);
  // The pass's count and width where the title has room: a narrow table leaves them out.
  if (haveRow) {
    const std::string detail = ": n = " + std::to_string(record.rows[row].terms) +
                               ", h = " + CompactNumber(record.rows[row].step, 4, separator);
    if (canvas.TextWidth(title + detail) + 2 * kGap * canvas.PixelsPerInch() / 96 <= canvas.Width())
      title += detail;
  }
  const double a = std::min(record.lower, record.upper);
  const double b = std::max(record.lower, record.upper);
  const TFrame frame = Prepare(canvas, title, "-0,0000", "f(x)", "x");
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
  // Where a column holds much of a period, f's least and greatest value over each column.
  const bool band = NeedsBand(record.f, (b - a) / columns);
  std::vector<double> bandLow, bandHigh;
  if (band) {
    for (int i = 0; i < columns; ++i) {
      const auto [least, greatest] = RangeOver(record.f, curveX[i], curveX[i + 1]);
      bandLow.push_back(least), bandHigh.push_back(greatest);
    }
  }
  double h = 0;
  std::int64_t terms = 0;
  // The rectangles one by one, or, from kMostSeparateRectangles on, a step a pixel column:
  // from left[i] to left[i + 1] (the last to where the sums stop) the union of the rectangles
  // there, from the axis to their highest top and lowest bottom.
  std::vector<double> left, height, depth;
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
      const std::int64_t steps = std::min<std::int64_t>(terms, columns);
      for (std::int64_t c = 0; c < steps; ++c) {
        const std::int64_t first = c * terms / steps, next = (c + 1) * terms / steps;
        const double x0 = a + static_cast<double>(first) * h;
        double least = INFINITY, greatest = -INFINITY;
        if (next - first <= kMostRectanglesLookedAt) {
          for (std::int64_t i = first; i < next; ++i) {
            const double y = record.f(a + static_cast<double>(i) * h);
            least = std::min(least, y), greatest = std::max(greatest, y);
          }
        } else {
          std::tie(least, greatest) =
              RangeOver(record.f, x0, a + static_cast<double>(next - 1) * h);
        }
        left.push_back(x0);
        height.push_back(std::max(greatest, 0.0));
        depth.push_back(std::min(least, 0.0));
      }
    }
  }

  double low = 0, high = 0;
  for (double y : curveY) low = std::min(low, y), high = std::max(high, y);
  for (double y : bandLow) low = std::min(low, y);
  for (double y : bandHigh) high = std::max(high, y);
  for (double y : height) low = std::min(low, y), high = std::max(high, y);
  for (double y : depth) low = std::min(low, y);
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
      // Outlines only where they leave the fill visible between them; below that a fill alone,
      // its edges on whole pixels, so that neighbours meet without a smoothed seam.
      const bool outlined = X(a + h) - X(a) >= kLeastOutlinedWidth * s;
      if (outlined)
        canvas.SetPen(TColor::WindowText, s);
      else
        canvas.SetPen(TColor::Highlight, 0, TPenStyle::None);
      const auto edge = [outlined](double v) { return outlined ? v : std::round(v); };
      for (std::size_t i = 0; i < left.size(); ++i)
        canvas.Rectangle({edge(X(left[i])), edge(Y(std::max(height[i], 0.0))), edge(X(left[i] + h)),
                          edge(Y(std::min(height[i], 0.0)))});
    } else {
      // The tops left to right, then, where any step reaches below the axis, the bottoms back.
      std::vector<TPointF> outline{{X(a), Y(0)}};
      for (std::size_t i = 0; i < left.size(); ++i) {
        const double right = i + 1 < left.size() ? left[i + 1] : end;
        outline.push_back({X(left[i]), Y(height[i])});
        outline.push_back({X(right), Y(height[i])});
      }
      outline.push_back({X(end), Y(0)});
      if (std::any_of(depth.begin(), depth.end(), [](double d) { return d < 0; })) {
        for (std::size_t i = left.size(); i-- > 0;) {
          const double right = i + 1 < left.size() ? left[i + 1] : end;
          outline.push_back({X(right), Y(depth[i])});
          outline.push_back({X(left[i]), Y(depth[i])});
        }
      }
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
  canvas.SetPen(TColor::WindowText, 1.5 * s);
  if (band) {
    // The band between the least and the greatest value over each column, as one outline:
    // the tops left to right, the bottoms back.
    std::vector<TPointF> outline;
    for (int i = 0; i < columns; ++i) {
      outline.push_back({X(curveX[i]), Y(bandHigh[i])});
      outline.push_back({X(curveX[i + 1]), Y(bandHigh[i])});
    }
    for (int i = columns; i-- > 0;) {
      outline.push_back({X(curveX[i + 1]), Y(bandLow[i])});
      outline.push_back({X(curveX[i]), Y(bandLow[i])});
    }
    // Over the rectangles, which fill the same range, its edges alone.
    if (left.empty())
      canvas.SetBrush(TColor::WindowText);
    else
      canvas.SetNoBrush();
    canvas.Polygon(outline);
  } else {
    std::vector<TPointF> curve(curveX.size());
    for (std::size_t i = 0; i < curveX.size(); ++i) curve[i] = {X(curveX[i]), Y(curveY[i])};
    canvas.Polyline(curve);
  }
  canvas.ResetClip();

  // The limits under the axis, the largest and smallest values beside it, none over another.
  NameXAxis(canvas, frame, Y(0), "x");
  canvas.SetPen(TColor::WindowText, s);
  const double below = plot.bottom + kGap * s;
  const std::string from = FormatShortest(a, separator), to = FormatShortest(b, separator);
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
  label(0, "0");
  label(high, ShortLabel(high, separator));
  if (low < 0) label(low, ShortLabel(low, separator));
}

void DrawConvergence(TCanvas& canvas, const TPassRecord& record, int row) {
  const TFrame frame = Prepare(canvas, "Изменение и ошибка по проходам", "1E-300", "", "k");
  const std::size_t n = record.rows.size();
  const double s = frame.scale;
  const double line = canvas.TextHeight();
  const double gap = kGap * s;
  // The legend in the line of the vertical axis's name: what each mark stands for.
  {
    double x = frame.plot.left;
    const double y = frame.plot.top - gap - line / 2;
    const double r = kMarker * s;
    canvas.SetPen(TColor::WindowText, s);
    canvas.SetBrush(TColor::WindowText);
    canvas.Rectangle({x, y - r, x + 2 * r, y + r});
    x += 2 * r + gap;
    canvas.Text({x, y}, kChangeName, TAlign::Start, TAlign::Center);
    x += canvas.TextWidth(kChangeName) + 2 * gap;
    if (!std::isnan(record.exact)) {
      canvas.Line({x, y - r}, {x + 2 * r, y + r});
      canvas.Line({x, y + r}, {x + 2 * r, y - r});
      x += 2 * r + gap;
      canvas.Text({x, y}, kErrorName, TAlign::Start, TAlign::Center);
    }
  }
  if (n == 0 || !Drawable(frame)) return;

  // The true errors |S_k − I|, where the integral is known.
  std::vector<double> errors(n, NAN);
  if (!std::isnan(record.exact))
    for (std::size_t i = 0; i < n; ++i) errors[i] = std::fabs(record.rows[i].sum - record.exact);
  const auto onScale = [](double v) { return v > 0 && std::isfinite(v); };

  // Whole decades around every non-zero change and error and the accuracy, with the lowest of
  // them strictly above the bottom edge: a point there would read as a change of 0.
  double lowest = record.accuracy > 0 ? record.accuracy : 1;
  double highest = lowest;
  bool zero = false;
  for (std::size_t i = 0; i < n; ++i) {
    for (double v : {std::fabs(record.rows[i].change), errors[i]}) {
      if (onScale(v)) lowest = std::min(lowest, v), highest = std::max(highest, v);
      zero = zero || v == 0;
    }
  }
  const int low = static_cast<int>(std::ceil(std::log10(lowest))) - 1;
  int high = static_cast<int>(std::ceil(std::log10(highest)));
  if (high <= low) high = low + 1;
  // A change or error of 0 has no place on the scale: it goes on a line of its own, "0", below
  // the scale and apart from it.
  TRectF plot = frame.plot;
  const double zeroY = plot.bottom - line / 2;
  if (zero) plot.bottom -= 2 * line;
  if (!(plot.Width() > 1 && plot.Height() > 1)) return;
  const TAxis K{0.5, static_cast<double>(n) + 0.5, plot.left, plot.right};
  const TAxis Y{static_cast<double>(low), static_cast<double>(high), plot.bottom, plot.top};
  const auto y = [&](double v) { return v == 0 ? zeroY : Y(std::log10(v)); };

  // Decade lines, as many labelled as fit.
  const int every =
      std::max(1, static_cast<int>(std::ceil((high - low) * 1.5 * line / plot.Height())));
  for (int d = low; d <= high; d += every) {
    canvas.SetPen(TColor::GrayText, s);
    canvas.Line({plot.left, Y(d)}, {plot.right, Y(d)});
    canvas.SetPen(TColor::WindowText, s);
    canvas.Text({plot.left - gap, Y(d)}, "1E" + std::to_string(d), TAlign::End, TAlign::Center);
  }
  if (zero) canvas.Text({plot.left - gap, zeroY}, "0", TAlign::End, TAlign::Center);
  NameXAxis(canvas, frame, frame.plot.bottom, "k");
  canvas.SetPen(TColor::WindowText, s);
  const std::size_t kEvery = std::max<std::size_t>(
      1, static_cast<std::size_t>(
             std::ceil(n * 2 * canvas.TextWidth(std::to_string(kMaxPasses)) / plot.Width())));
  for (std::size_t k = 1; k <= n; k += kEvery)
    canvas.Text({K(static_cast<double>(k)), frame.plot.bottom + gap}, std::to_string(k),
                TAlign::Center, TAlign::Start);

  canvas.SetClip({plot.left - kMarker * 2 * s, plot.top - kMarker * 2 * s,
                  plot.right + kMarker * 2 * s, frame.plot.bottom + kMarker * 2 * s});
  canvas.SetPen(TColor::Highlight, 1.5 * s, TPenStyle::Dash);
  canvas.Line({plot.left, y(record.accuracy)}, {plot.right, y(record.accuracy)});
  canvas.SetPen(TColor::Highlight, s);
  // Above its line, or under it where the legend is that near.
  const bool under = y(record.accuracy) - gap / 2 - line < plot.top;
  canvas.Text({plot.left + gap, y(record.accuracy) + (under ? gap / 2 : -gap / 2)}, "точность",
              TAlign::Start, under ? TAlign::Start : TAlign::End);

  // Each series joined where it stays on the scale.
  const auto join = [&](const auto& value, TColor color) {
    std::vector<TPointF> points;
    canvas.SetPen(color, s);
    for (std::size_t i = 0; i <= n; ++i) {
      if (i < n && onScale(value(i))) {
        points.push_back({K(static_cast<double>(i) + 1), y(value(i))});
        continue;
      }
      if (points.size() > 1) canvas.Polyline(points);
      points.clear();
    }
  };
  join([&](std::size_t i) { return errors[i]; }, TColor::GrayText);
  join([&](std::size_t i) { return std::fabs(record.rows[i].change); }, TColor::WindowText);
  // The errors as crosses; an overflowing one (infinite) on the top edge.
  canvas.SetPen(TColor::WindowText, s);
  for (std::size_t i = 0; i < n; ++i) {
    if (std::isnan(errors[i])) continue;
    const double r = kMarker * s;
    const TPointF at{K(static_cast<double>(i) + 1),
                     std::isfinite(errors[i]) ? y(errors[i]) : plot.top};
    canvas.Line({at.x - r, at.y - r}, {at.x + r, at.y + r});
    canvas.Line({at.x - r, at.y + r}, {at.x + r, at.y - r});
  }
  // The changes as squares, the chosen pass's larger; hollow where off the scale (0 on its own
  // line, an overflowing one on the top edge).
  for (std::size_t i = 0; i < n; ++i) {
    const double change = std::fabs(record.rows[i].change);
    const bool chosen = static_cast<int>(i) == row;
    const double r = (chosen ? 2 : 1) * kMarker * s;
    const TPointF at{K(static_cast<double>(i) + 1), std::isfinite(change) ? y(change) : plot.top};
    canvas.SetPen(chosen ? TColor::Highlight : TColor::WindowText, s);
    if (onScale(change))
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
