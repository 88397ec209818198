#pragma once

// Where a window goes on the screen; the same rules for every backend.

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The top-left corner for a window placed as `window` within `area` (the screen less its
// panels): the window's own where it fits; otherwise moved just enough to fit, and where it
// is larger than the area, its top-left corner at the area's, so the title bar stays reachable.
TPoint FitIntoArea(const TRect& window, const TRect& area);
