#include "window/PassPlots.h"

#include <gtest/gtest.h>

#include "Computed.h"

#include <algorithm>
#include <cmath>

#include "support/RecordingCanvas.h"

namespace {

using Kind = RecordingCanvas::Kind;

// The plotted curve: the one polyline drawn in the text colour.
std::vector<TPointF> Curve(const RecordingCanvas& canvas) {
  for (const auto& call : canvas.calls)
    if (call.kind == Kind::Polyline && call.pen == TColor::WindowText) return call.points;
  ADD_FAILURE() << "no curve";
  return {{0, 0}, {1, 0}};
}

// The curve's height at pixel column x, between its samples.
double CurveAt(const std::vector<TPointF>& curve, double x) {
  const auto right = std::lower_bound(curve.begin() + 1, curve.end() - 1, x,
                                      [](const TPointF& p, double v) { return p.x < v; });
  const TPointF& l = *(right - 1);
  const TPointF& r = *right;
  return l.y + (r.y - l.y) * (x - l.x) / (r.x - l.x);
}

void ExpectAllFinite(const RecordingCanvas& canvas) {
  for (const auto& call : canvas.calls)
    for (const TPointF& p : call.points)
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << call.text;
}

struct PassRow {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
  int row;
};

// Each rectangle stands on the axis with its top edge at f of its left end, side by side from
// the lower limit; the last subinterval is outlined but left empty.
TEST(PassPlots, RectanglesReachFAtTheirLeftEndAndTheLastSubintervalStaysEmpty) {
  const PassRow rows[] = {
      {"x, pass 3", IntegrandX, 1, 2, 0.01, 2},
      {"cos, pass 5", IntegrandCos, 0, 1, 0.001, 4},
      {"cos, swapped limits, pass 2", IntegrandCos, 1, 0, 0.001, 1},
      {"sin across its zero, pass 4", IntegrandSin, 2, 5, 0.001, 3},
  };
  for (const PassRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TPassRecord record = Computed(row.f, row.lower, row.upper, row.accuracy);
    RecordingCanvas canvas(400, 300);
    DrawRectangles(canvas, record, row.row, ".");
    ExpectAllFinite(canvas);
    const std::vector<TPointF> curve = Curve(canvas);
    const auto rects = canvas.Filled(Kind::Rectangle, TColor::Highlight);
    ASSERT_EQ(static_cast<std::int64_t>(rects.size()), record.rows[row.row].terms);
    const double width = rects[0].points[1].x - rects[0].points[0].x;
    EXPECT_NEAR(rects.front().points[0].x, curve.front().x, 1e-9);
    double axis = NAN;  // the x axis: the solid grey line
    for (const auto& call : canvas.calls)
      if (call.kind == Kind::Line && call.pen == TColor::GrayText) axis = call.points[0].y;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const TPointF corner0 = rects[i].points[0], corner1 = rects[i].points[1];
      EXPECT_TRUE(rects[i].clipped);
      EXPECT_NEAR(corner1.x - corner0.x, width, 1e-9) << i;
      if (i > 0) {
        EXPECT_NEAR(corner0.x, rects[i - 1].points[1].x, 1e-6) << i;
      }
      // One horizontal edge lies on the axis, the other at f(x_i): where the curve is.
      const double top = CurveAt(curve, corner0.x);
      const bool up = std::fabs(corner1.y - top) > std::fabs(corner0.y - top);
      EXPECT_NEAR(up ? corner0.y : corner1.y, top, 0.05) << i;
      EXPECT_EQ(up ? corner1.y : corner0.y, axis) << i;
    }
    // The gap: one rectangle wide, up to the upper end, hollow and dashed.
    const double end = rects.back().points[1].x;
    EXPECT_NEAR(curve.back().x - end, width, 1e-6);
    bool outlined = false;
    for (const auto& call : canvas.calls) {
      if (call.kind == Kind::Rectangle && call.filled && call.brush == TColor::Highlight) {
        EXPECT_LE(call.points[1].x, end + 1e-9);
      }
      if (call.kind == Kind::Rectangle && !call.filled && call.penStyle == TPenStyle::Dash) {
        outlined = true;
        EXPECT_NEAR(call.points[0].x, end, 1e-9);
        EXPECT_NEAR(call.points[1].x, curve.back().x, 1e-9);
      }
    }
    EXPECT_TRUE(outlined);
  }
}

// Some hundreds of rectangles are drawn as one filled outline, a step a pixel at most even for
// a million of them, still reaching f at each step and stopping where the sums stop.
TEST(PassPlots, ManyRectanglesBecomeOneFilledOutline) {
  const TPassRecord record = Computed(IntegrandCos, 0, 1, 1e-7);
  ASSERT_GE(record.rows.size(), 20u);
  for (int row : {7, 8, 19}) {  // 255, 511 and 1 048 575 rectangles
    SCOPED_TRACE(row);
    RecordingCanvas canvas(400, 300);
    DrawRectangles(canvas, record, row, ".");
    const auto rects = canvas.Filled(Kind::Rectangle, TColor::Highlight);
    const auto outlines = canvas.Filled(Kind::Polygon, TColor::Highlight);
    if (record.rows[row].terms <= kMostSeparateRectangles) {
      EXPECT_EQ(static_cast<std::int64_t>(rects.size()), record.rows[row].terms);
      EXPECT_TRUE(outlines.empty());
      continue;
    }
    EXPECT_TRUE(rects.empty());
    ASSERT_EQ(outlines.size(), 1u);
    const std::vector<TPointF>& outline = outlines[0].points;
    EXPECT_LE(outline.size(), 2 * 400u + 4);
    const std::vector<TPointF> curve = Curve(canvas);
    const double axis = outline.front().y;
    EXPECT_EQ(outline.back().y, axis);
    const double h = record.rows[row].step;
    const double endX = curve.front().x + (curve.back().x - curve.front().x) * (1 - h);
    EXPECT_NEAR(outline.back().x, endX, 1e-6);
    for (std::size_t i = 1; i + 2 < outline.size(); i += 2) {
      EXPECT_EQ(outline[i].y, outline[i + 1].y) << i;  // a flat top
      EXPECT_NEAR(outline[i].y, CurveAt(curve, outline[i].x), 0.05) << i;
    }
  }
}

// Changes on a logarithmic scale: equal ratios, equal distances; the accuracy on the same
// scale; a change of 0 does not break the plot.
TEST(PassPlots, ChangesOnALogScaleWithTheAccuracyLine) {
  const TPassRecord record = Computed(IntegrandX, 1, 2, 0.01);
  RecordingCanvas canvas(400, 300);
  DrawConvergence(canvas, record, 2);
  ExpectAllFinite(canvas);
  std::vector<TPointF> markers;
  std::size_t chosen = 99;
  for (const auto& call : canvas.calls) {
    // The legend's sample is drawn outside the plot's clip.
    if (call.kind != Kind::Rectangle || !call.filled || call.brush == TColor::Window ||
        !call.clipped)
      continue;
    if (call.brush == TColor::Highlight) chosen = markers.size();
    markers.push_back(
        {(call.points[0].x + call.points[1].x) / 2, (call.points[0].y + call.points[1].y) / 2});
  }
  ASSERT_EQ(markers.size(), 8u);
  EXPECT_EQ(chosen, 2u);
  const auto lg = [&record](std::size_t i) { return std::log10(std::fabs(record.rows[i].change)); };
  const double perDecade = (markers[7].y - markers[0].y) / (lg(7) - lg(0));
  EXPECT_LT(perDecade, 0);  // smaller changes lower down
  for (std::size_t i = 0; i < 8; ++i) {
    if (i > 0) {
      EXPECT_GT(markers[i].x, markers[i - 1].x);
    }
    EXPECT_NEAR(markers[i].y, markers[0].y + perDecade * (lg(i) - lg(0)), 1e-6) << i;
  }
  bool accuracyLine = false;
  for (const auto& call : canvas.calls) {
    if (call.kind == Kind::Line && call.penStyle == TPenStyle::Dash) {
      accuracyLine = true;
      EXPECT_NEAR(call.points[0].y, markers[0].y + perDecade * (-2 - lg(0)), 1e-6);
      EXPECT_EQ(call.points[0].y, call.points[1].y);
    }
  }
  EXPECT_TRUE(accuracyLine);

  // A change of 0 (x from 0: the first sum is 0) on a line of its own, labelled "0", well
  // below the lowest decade and the accuracy line: never read as a change equal to the
  // accuracy, however round the accuracy is.
  for (double accuracy : {0.01, 0.001, 0.003}) {
    SCOPED_TRACE(accuracy);
    RecordingCanvas zero(400, 300);
    const TPassRecord fromZero = Computed(IntegrandX, 0, 1, accuracy);
    ASSERT_EQ(fromZero.rows[0].change, 0.0);
    DrawConvergence(zero, fromZero, 1);
    ExpectAllFinite(zero);
    std::vector<double> hollow, decades;
    double accuracyY = NAN, zeroLabel = NAN;
    for (const auto& call : zero.calls) {
      if (call.kind == Kind::Rectangle && !call.filled)
        hollow.push_back((call.points[0].y + call.points[1].y) / 2);
      if (call.kind == Kind::Line && call.penStyle == TPenStyle::Dash) accuracyY = call.points[0].y;
      if (call.kind == Kind::Line && call.pen == TColor::GrayText)
        decades.push_back(call.points[0].y);
      if (call.kind == Kind::Text && call.text == "0") zeroLabel = call.points[0].y;
    }
    ASSERT_EQ(hollow.size(), 1u);
    EXPECT_EQ(hollow[0], zeroLabel);
    ASSERT_FALSE(decades.empty());
    const double lowestDecade = *std::max_element(decades.begin(), decades.end());
    EXPECT_GT(accuracyY, 0);
    EXPECT_LT(accuracyY, lowestDecade) << "the accuracy sits on the bottom edge";
    EXPECT_GT(hollow[0], lowestDecade + zero.TextHeight()) << "no room between 0 and the scale";
  }
}

TEST(PassPlots, DescriptionsNameWhatIsPlottedAndTheChosenPass) {
  const TPassRecord record = Computed(IntegrandX, 1, 2, 0.01);
  EXPECT_EQ(RectanglesDescription(record, 2, ","),
            "График f(x)=x от 1 до 2 и прямоугольники прохода 3: 7 шириной 0,125; последний "
            "отрезок, от 1,875 до 2, в сумму не входит и пуст.");
  EXPECT_EQ(ConvergenceDescription(record, 2, ","),
            "График изменения сумм |S_k - S_(k-1)| по проходам 1–8 в логарифмическом масштабе, с "
            "линией точности 0,01 и ошибкой |S_k - I| против интеграла I = 1,5; выбран проход 3.");
}

}  // namespace

namespace {

// Where a pixel column holds many periods (cos on [0, 10^6]: some 400 a column), the curve is
// the band between f's least and greatest value over each column, here the whole of [-1, 1],
// and a pass of a million rectangles fills each column from its lowest to its highest
// rectangle: no false slow wave of samples. Where a column holds little of a period, the curve
// stays one line through f's values.
TEST(PassPlots, ABandWhereAColumnHoldsPeriods) {
  // The passes' rows as the integrator writes them; only the chosen one's step and count count.
  TPassRecord record;
  record.f = IntegrandCos, record.lower = 0, record.upper = 1e6, record.accuracy = 1e-3;
  record.end = TRunEnd::Cancelled;
  for (int k = 1; k <= 20; ++k)
    record.rows.push_back(
        {k, 1e6 / static_cast<double>(std::int64_t{1} << k), (std::int64_t{1} << k) - 1, 0.0, 0.0});
  RecordingCanvas canvas(400, 300);
  DrawRectangles(canvas, record, 19, ".");  // 1 048 575 rectangles, about 0.95 wide
  ExpectAllFinite(canvas);
  std::vector<RecordingCanvas::Call> bands;  // over the rectangles, edges alone
  for (const auto& call : canvas.calls)
    if (call.kind == Kind::Polygon && call.pen == TColor::WindowText && !call.filled)
      bands.push_back(call);
  ASSERT_EQ(bands.size(), 1u);
  for (const auto& call : canvas.calls)
    EXPECT_FALSE(call.kind == Kind::Polyline && call.pen == TColor::WindowText) << "a curve";
  const std::vector<TPointF>& band = bands[0].points;
  const auto [top, bottom] = std::minmax_element(
      band.begin(), band.end(), [](const TPointF& p, const TPointF& q) { return p.y < q.y; });
  const std::size_t half = band.size() / 2;
  ASSERT_GE(half, 390u);
  for (std::size_t i = 0; i < half; ++i) {
    EXPECT_NEAR(band[i].y, top->y, 0.5) << "the top of column " << i / 2;
    EXPECT_NEAR(band[half + i].y, bottom->y, 0.5) << "the bottom of column " << i / 2;
  }
  EXPECT_GT(bottom->y - top->y, 200) << "from -1 to 1";
  const auto steps = canvas.Filled(Kind::Polygon, TColor::Highlight);
  ASSERT_EQ(steps.size(), 1u);
  double stepTop = INFINITY, stepBottom = -INFINITY;
  for (const TPointF& p : steps[0].points)
    stepTop = std::min(stepTop, p.y), stepBottom = std::max(stepBottom, p.y);
  EXPECT_NEAR(stepTop, top->y, 0.5);
  EXPECT_NEAR(stepBottom, bottom->y, 0.5);
  // Every step from the band's top to its bottom: a column of 2 600 rectangles holds both.
  std::size_t atTop = 0;
  for (const TPointF& p : steps[0].points) atTop += std::fabs(p.y - top->y) < 0.5;
  EXPECT_EQ(atTop, half) << "two corners a column";

  // cos on [0, 10]: a column holds 1/250 of a period, and the curve is a line again.
  RecordingCanvas fine(400, 300);
  DrawRectangles(fine, Computed(IntegrandCos, 0, 10, 1e-3), 3, ".");
  EXPECT_TRUE(fine.Filled(Kind::Polygon, TColor::WindowText).empty());
  EXPECT_GE(Curve(fine).size(), 300u);
  // With no pass chosen, the band itself is filled.
  RecordingCanvas alone(400, 300);
  DrawRectangles(alone, record, -1, ".");
  EXPECT_EQ(alone.Filled(Kind::Polygon, TColor::WindowText).size(), 1u);
}

}  // namespace

namespace {

// The title names the chosen pass's count and width where it has room, which a narrow table
// leaves out of its columns.
TEST(PassPlots, TheTitleNamesThePassesCountAndWidth) {
  const TPassRecord record = Computed(IntegrandX, 1, 2, 0.01);
  const auto title = [&](double width) {
    RecordingCanvas canvas(width, 300);
    DrawRectangles(canvas, record, 2, ",");
    for (const auto& call : canvas.calls)
      if (call.kind == Kind::Text) return call.text;
    return std::string();
  };
  EXPECT_EQ(title(400), "f(x)=x, проход 3: n = 7, h = 0,125");
  EXPECT_EQ(title(150), "f(x)=x, проход 3");
}

}  // namespace
