#include "window/PassLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths in 96-dpi pixels.
constexpr int kMargin = 8;
constexpr int kStatusHeight = 60;  // four lines of the status
constexpr int kButtonWidth = 121;
constexpr int kButtonHeight = 27;
constexpr int kLeastWidth = 380;  // the table whole, numbers at their shortest
constexpr int kLeastHeight = 440;
// From here on, where it is no taller than wide, the table and the plots share the width.
constexpr int kSideBySideWidth = 600;
// The least width at which the table shows its columns whole (numbers shortened, the step and
// the terms left out): narrower beside the plots, it goes above them, and they side by side.
constexpr int kTableWidth = 400;

int Scaled(int length, double scale) {
  return static_cast<int>(std::lround(length * scale));
}

}  // namespace

TPassLayout LayOutPasses(TSize client, double scale, int statusHeight) {
  const int m = Scaled(kMargin, scale);
  const int width = std::max(client.width, Scaled(kLeastWidth, scale));
  const int height = std::max(client.height, Scaled(kLeastHeight, scale));
  TPassLayout layout;
  const int status = statusHeight > 0 ? statusHeight : Scaled(kStatusHeight, scale);
  layout.status = {m, m, width - 2 * m, std::min(status, height / 4)};
  const int buttonHeight = Scaled(kButtonHeight, scale);
  layout.copy = {m, height - m - buttonHeight, Scaled(kButtonWidth, scale), buttonHeight};
  // The room between the status and the button.
  const int top = layout.status.top + layout.status.height + m;
  const int bottom = layout.copy.top - m;
  const int inner = width - 2 * m;
  const bool wide = width >= Scaled(kSideBySideWidth, scale) && width >= height;
  layout.sideBySide = wide && (inner - m) * 11 / 20 >= Scaled(kTableWidth, scale);
  layout.plotsSideBySide = wide && !layout.sideBySide;
  if (layout.plotsSideBySide) {
    const int room = bottom - top - m;
    const int tableHeight = room * 9 / 20;
    const int plotsTop = top + tableHeight + m;
    const int plotWidth = (inner - m) / 2;
    layout.table = {m, top, inner, tableHeight};
    layout.rectangles = {m, plotsTop, plotWidth, bottom - plotsTop};
    layout.changes = {m + plotWidth + m, plotsTop, inner - m - plotWidth, bottom - plotsTop};
  } else if (layout.sideBySide) {
    const int tableWidth = (inner - m) * 11 / 20;
    const int plotsLeft = m + tableWidth + m;
    const int plotsWidth = width - m - plotsLeft;
    const int upper = (bottom - top - m) * 11 / 20;
    layout.table = {m, top, tableWidth, bottom - top};
    layout.rectangles = {plotsLeft, top, plotsWidth, upper};
    layout.changes = {plotsLeft, top + upper + m, plotsWidth, bottom - top - upper - m};
  } else {
    const int room = bottom - top - 2 * m;
    const int tableHeight = room * 3 / 10;
    const int upper = room * 37 / 100;
    layout.table = {m, top, inner, tableHeight};
    layout.rectangles = {m, top + tableHeight + m, inner, upper};
    const int changesTop = layout.rectangles.top + upper + m;
    layout.changes = {m, changesTop, inner, bottom - changesTop};
  }
  return layout;
}

TSize LeastPassesSize(double scale) {
  return {Scaled(kLeastWidth, scale), Scaled(kLeastHeight, scale)};
}
