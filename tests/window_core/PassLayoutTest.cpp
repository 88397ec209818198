#include "window/PassLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Computed.h"
#include "support/RecordingCanvas.h"
#include "window/PassPlots.h"
#include "window/PassTable.h"

namespace {

bool Inside(const TRect& r, TSize client) {
  return r.left >= 0 && r.top >= 0 && r.left + r.width <= client.width &&
         r.top + r.height <= client.height && r.width > 0 && r.height > 0;
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Overlap(const TRectF& a, const TRectF& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text of a plot on its canvas and apart from every other.
void ExpectTextsApart(RecordingCanvas& canvas, const std::string& what) {
  std::vector<std::pair<TRectF, std::string>> boxes;
  for (const auto& call : canvas.calls)
    if (call.kind == RecordingCanvas::Kind::Text && !call.text.empty())
      boxes.push_back({canvas.TextBox(call), call.text});
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const TRectF& b = boxes[i].first;
    EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= canvas.Width() &&
                b.bottom <= canvas.Height())
        << what << ": \"" << boxes[i].second << "\" leaves the plot";
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(Overlap(b, boxes[j].first))
          << what << ": \"" << boxes[i].second << "\" over \"" << boxes[j].second << "\"";
  }
}

// The table's texts in a face of the recording canvas's measures, with a list view's padding
// and beside a scroll bar: every column but the step and the terms shown, and none cut.
void ExpectTableWhole(const TPassRecord& record, int tableWidth, double scale) {
  RecordingCanvas face(100, 100, 96 * scale);
  const std::vector<TListColumn> columns = PassTableColumns();
  std::vector<std::vector<TListCell>> cells;
  for (int row = 0; row < static_cast<int>(record.rows.size()); ++row)
    cells.push_back(PassTableCellForms(record, row, ","));
  std::vector<std::vector<int>> wanted(columns.size());
  std::vector<bool> optional;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    optional.push_back(columns[c].optional);
    for (std::size_t level = 0; level < 5; ++level) {
      const auto at = [level](const std::vector<std::string>& forms) {
        return forms[std::min(level, forms.size() - 1)];
      };
      double width = face.TextWidth(at(columns[c].headers));
      for (const std::vector<TListCell>& row : cells)
        width = std::max(width, face.TextWidth(at(row[c])));
      wanted[c].push_back(static_cast<int>(std::ceil(width + 12 * scale)));
    }
  }
  const int room = tableWidth - static_cast<int>(std::lround(19 * scale));
  const TColumnFit fit = FitColumnForms(wanted, optional, room, AllColumnsDownTo(columns));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (fit.widths[c] == 0) {
      EXPECT_TRUE(columns[c].optional) << "column " << c << " left out at " << tableWidth;
      continue;
    }
    EXPECT_GE(fit.widths[c], wanted[c][static_cast<std::size_t>(fit.level)])
        << "column " << c << " cut at " << tableWidth;
  }
}

// At the least size and larger, at 96 and 192 dpi: every part inside the window and apart,
// table and plots side by side only where the window is wide, and in both plots every label
// inside the plot and clear of the others, for runs with few and many passes and a change of 0.
TEST(PassLayout, EveryPartAndEveryLabelHasItsRoom) {
  const struct {
    TSize client;
    double scale;
    bool sideBySide, plotsSideBySide;
  } rows[] = {
      {LeastPassesSize(1), 1, false, false}, {{383, 721}, 1, false, false},
      {{984, 721}, 1, true, false},          {{1264, 964}, 1, true, false},
      {{624, 470}, 1, false, true},          {{760, 470}, 1, true, false},
      {LeastPassesSize(2), 2, false, false}, {{1264, 964}, 2, false, true},
      {{1904, 1020}, 2, true, false},
  };
  const TPassRecord records[] = {
      Computed(IntegrandCos, 0, 1, 1e-7),
      Computed(IntegrandX, 0, 1, 0.001),  // the first change is 0
      Computed(IntegrandSin, 2, 5, 1e-3),
      Computed(IntegrandX, -1e6, 1e6, 1e-3),
  };
  for (const auto& row : rows) {
    const std::string size = std::to_string(row.client.width) + " x " +
                             std::to_string(row.client.height) + " at " +
                             std::to_string(static_cast<int>(96 * row.scale)) + " dpi";
    SCOPED_TRACE(size);
    // The summary as it wraps in the narrow window: seven lines.
    const TPassLayout layout =
        LayOutPasses(row.client, row.scale, static_cast<int>(7 * 13 * row.scale));
    EXPECT_EQ(layout.sideBySide, row.sideBySide);
    EXPECT_EQ(layout.plotsSideBySide, row.plotsSideBySide);
    const TRect parts[] = {layout.status, layout.table, layout.rectangles, layout.changes,
                           layout.copy};
    for (std::size_t i = 0; i < std::size(parts); ++i) {
      EXPECT_TRUE(Inside(parts[i], row.client)) << "part " << i;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << j;
    }
    for (const TPassRecord& record : records) {
      const int chosen = static_cast<int>(record.rows.size()) / 2;
      RecordingCanvas rectangles(layout.rectangles.width, layout.rectangles.height, 96 * row.scale);
      DrawRectangles(rectangles, record, chosen, ",");
      ExpectTextsApart(rectangles, "rectangles");
      RecordingCanvas changes(layout.changes.width, layout.changes.height, 96 * row.scale);
      DrawConvergence(changes, record, chosen);
      ExpectTextsApart(changes, "changes");
      ExpectTableWhole(record, layout.table.width, row.scale);
    }
  }
}

}  // namespace
