/*
 * Works out where windows and table columns go from integers alone, calling no toolkit and keeping
 * no state between calls. Window placement rests on Fit, which handles one axis at a time: FitOnto
 * applies it to both, and PlaceBeside uses it to slide a window along its owner's side. Column
 * fitting runs from FitColumnForms, which picks a level of detail, through FitColumnWidths, which
 * spares the outer columns, to CutWidest, which does the cutting.
 */
#include "widgets/Placement.h"

#include <algorithm>

namespace {

// The start of a span of `size` moved just enough to lie within [areaStart, areaStart +
// areaSize), but never before areaStart.
int Fit(int start, int size, int areaStart, int areaSize) {
  // The order of max and min matters: for a span longer than the area the upper limit falls below
  // areaStart, and the outer max then wins. In an area from 0 to 100, start 90 with size 30 gives
  // 70; with size 120 it gives -20, raised to 0.
  return std::max(areaStart, std::min(start, areaStart + areaSize - size));
}

}  // namespace

TRect FitOnto(const TRect& window, const TRect& area) {
  return {Fit(window.left, window.width, area.left, area.width),
          Fit(window.top, window.height, area.top, area.height), window.width, window.height};
}

TRect CentredOn(int width, int height, const TRect& area) {
  // A size larger than the area gives a negative offset, so the rectangle sticks out on both
  // sides: width 120 on an area from 0 to 100 starts at -10.
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width,
          height};
}

int WidthForCaption(int captionWidth, int titleBarHeight) {
  return captionWidth + 6 * titleBarHeight;
}

TBesidePlace PlaceBeside(const TRect& owner, TSize least, TSize wanted, const TRect& area) {
  constexpr int kGap = 8;
  // Right and bottom edges here are one past the last pixel, so the difference of two edges is a
  // width or height as it stands.
  const int areaRight = area.left + area.width, areaBottom = area.top + area.height;
  const int ownerRight = owner.left + owner.width, ownerBottom = owner.top + owner.height;
  // The free parts; beside owner the window is top-aligned with it, below or above it
  // left-aligned, and always against owner's side.
  struct TPart {
    TRect free;
    bool beside;
    bool farEdge;  // the part's right (bottom) edge is the one against owner
  };
  // The order settles ties, as a later part must give a strictly larger window to win. A part's
  // size is negative where owner reaches the area's edge; the test against least then drops it.
  const TPart parts[] = {
      {{ownerRight + kGap, area.top, areaRight - ownerRight - kGap, area.height}, true, false},
      {{area.left, ownerBottom + kGap, area.width, areaBottom - ownerBottom - kGap}, false, false},
      {{area.left, area.top, owner.left - kGap - area.left, area.height}, true, true},
      {{area.left, area.top, area.width, owner.top - kGap - area.top}, false, true},
  };
  TBesidePlace best{{}, true};
  long long bestSize = -1;
  for (const TPart& part : parts) {
    const TRect& free = part.free;
    if (free.width < least.width || free.height < least.height) continue;
    const int width = std::min(wanted.width, free.width);
    const int height = std::min(wanted.height, free.height);
    // What counts is the window a part would hold, not the part itself: for a wanted 400 x 300,
    // free parts of 1000 x 300 and 400 x 900 tie at 120000.
    const long long size = static_cast<long long>(width) * height;
    if (size <= bestSize) continue;
    bestSize = size;
    const int against = part.beside ? (part.farEdge ? free.left + free.width - width : free.left)
                                    : (part.farEdge ? free.top + free.height - height : free.top);
    best.covers = false;
    best.rect = part.beside
                    ? TRect{against, Fit(owner.top, height, free.top, free.height), width, height}
                    : TRect{Fit(owner.left, width, free.left, free.width), against, width, height};
  }
  if (!best.covers) return best;
  const int width = std::min(wanted.width, area.width);
  const int height = std::min(wanted.height, area.height);
  return {FitOnto({ownerRight + kGap, owner.top, width, height}, area), true};
}

namespace {

// `wanted` in `available`: the narrow ones whole, the widest cut to one common width.
std::vector<int> CutWidest(const std::vector<int>& wanted, int available) {
  std::vector<int> sorted = wanted;
  std::sort(sorted.begin(), sorted.end());
  const int n = static_cast<int>(sorted.size());
  long long whole = 0;  // the columns narrower than the cut
  // Stays at the widest column if the loop finds nothing to cut, so that min below then changes no
  // width.
  int cut = sorted.empty() ? 0 : sorted.back();
  for (int i = 0; i < n; ++i) {
    // An equal share of what is left for this column and the wider ones. For 50, 200 and 300 in
    // 350: 350 / 3 = 116 leaves 50 whole, then 300 / 2 = 150 is less than 200, so the result is
    // 50, 150, 150.
    const int share = static_cast<int>(std::max<long long>(0, (available - whole) / (n - i)));
    if (share < sorted[i]) {
      cut = share;
      break;
    }
    whole += sorted[i];
  }
  std::vector<int> widths;
  for (int w : wanted) widths.push_back(std::min(w, cut));
  return widths;
}

}  // namespace

std::vector<int> FitColumnWidths(const std::vector<int>& wanted, int available) {
  long long total = 0;
  for (int w : wanted) total += w;
  if (total <= available) return wanted;
  const std::size_t n = wanted.size();
  // The first column names the row and the last marks it: they stay whole where they can.
  if (n >= 3 && wanted.front() + wanted.back() < available) {
    std::vector<int> widths = CutWidest({wanted.begin() + 1, wanted.end() - 1},
                                        available - wanted.front() - wanted.back());
    widths.insert(widths.begin(), wanted.front());
    widths.push_back(wanted.back());
    return widths;
  }
  // Reached with fewer than three columns, or when the outer two alone fill the space: they are
  // then cut like the others.
  return CutWidest(wanted, available);
}

TColumnFit FitColumnForms(const std::vector<std::vector<int>>& wanted,
                          const std::vector<bool>& optional, int available, int allDownTo) {
  std::size_t levels = 1;
  for (const auto& column : wanted) levels = std::max(levels, column.size());
  const auto at = [&](std::size_t column, std::size_t level, bool dropOptional) {
    if (wanted[column].empty() || (dropOptional && column < optional.size() && optional[column]))
      return 0;
    return wanted[column][std::min(level, wanted[column].size() - 1)];
  };
  const auto widthsAt = [&](std::size_t level, bool dropOptional) {
    std::vector<int> widths;
    for (std::size_t column = 0; column < wanted.size(); ++column)
      widths.push_back(at(column, level, dropOptional));
    return widths;
  };
  for (const bool dropOptional : {false, true}) {
    // allDownTo limits only the first pass, and a negative one sets no limit. With three levels
    // and allDownTo 0, level 0 is tried with all columns, then levels 0 to 2 without the optional
    // ones. The cast comes before the + 1 because the default is the largest int.
    const std::size_t last = dropOptional || allDownTo < 0
                                 ? levels
                                 : std::min(levels, static_cast<std::size_t>(allDownTo) + 1);
    for (std::size_t level = 0; level < last; ++level) {
      std::vector<int> widths = widthsAt(level, dropOptional);
      long long total = 0;
      for (int w : widths) total += w;
      if (total <= available) return {static_cast<int>(level), std::move(widths)};
    }
  }
  // Nothing fits whole: the shown columns cut, the left-out ones kept at 0.
  const std::vector<int> least = widthsAt(levels - 1, true);
  // Zeros are taken out first, since FitColumnWidths favours the first and last entries and a
  // left-out column must not take that place. They return below in the same order.
  std::vector<int> shown;
  for (int w : least)
    if (w > 0) shown.push_back(w);
  const std::vector<int> cut = FitColumnWidths(shown, available);
  std::vector<int> widths;
  std::size_t next = 0;
  for (int w : least) widths.push_back(w > 0 ? cut[next++] : 0);
  return {static_cast<int>(levels - 1), widths};
}
