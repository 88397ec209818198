#pragma once

#include <limits>
#include <vector>

// A width and a height in pixels.
struct TSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Where windows go on the screen: rules both backends share, in the backend's pixels.
struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TRect&) const = default;
};

// `window` (its outer rectangle, frame included) where it lies on `area` (the screen's
// available area); otherwise moved, at the same size, just enough to lie on it. A window
// larger than the area keeps its top-left corner at the area's, so its title bar stays
// reachable.
TRect FitOnto(const TRect& window, const TRect& area);

// A rectangle of the given size centred on `area`.
TRect CentredOn(int width, int height, const TRect& area);

// The narrowest a dialog may be for its title bar to show the caption whole: the caption's
// width, with room for the window icon, the buttons a window manager may keep (close, and
// some keep minimise and maximise too) and the margins between, each about a title bar's
// height.
int WidthForCaption(int captionWidth, int titleBarHeight);

// Where a window goes beside `owner` (both outer rectangles) so that it covers none of it: in
// the largest part of `area` (the screen's available area) right of, below, left of or above
// `owner` that holds `least`, as large as `wanted` allows there, against `owner`'s side and
// aligned with its edge as far as the part allows. Where no part holds `least`, it covers
// `owner`: `wanted` cut to the area, on `owner`'s right as far as the area allows.
struct TBesidePlace {
  TRect rect;
  bool covers = false;
  bool operator==(const TBesidePlace&) const = default;
};
TBesidePlace PlaceBeside(const TRect& owner, TSize least, TSize wanted, const TRect& area);

// The widths of a table's columns in `available` pixels, each column wanting `wanted`: all of
// them where they fit; otherwise the first (which names the row) and the last (which marks it)
// whole, and of the others the narrow ones whole and the widest cut to one common width, so
// that every column keeps a place in view.
std::vector<int> FitColumnWidths(const std::vector<int>& wanted, int available);

// How a table shows its columns in `available` pixels. `wanted[c][level]` is the width column c
// wants at each level of detail of its texts, the fullest first (a column with fewer levels
// keeps its last); `optional[c]` marks a column a narrow table may leave out. Chosen: the
// fullest level down to `allDownTo` at which every column fits whole; otherwise, the optional
// columns left out, the fullest level at which the others do; otherwise the least detail, the
// optional columns out and the others cut by FitColumnWidths. A column left out has width 0.
struct TColumnFit {
  int level = 0;
  std::vector<int> widths;
  bool operator==(const TColumnFit&) const = default;
};
TColumnFit FitColumnForms(const std::vector<std::vector<int>>& wanted,
                          const std::vector<bool>& optional, int available,
                          int allDownTo = std::numeric_limits<int>::max());
