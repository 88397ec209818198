#pragma once

// Which edges of its form's client area a control keeps its distance to when the form is
// resized. Left and right both: it stretches; right alone: it moves; neither: it keeps its
// place in proportion. Likewise top and bottom.
struct TAnchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
};

struct TBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const TBounds&) const = default;
};

// Where a control placed at `design` in a client area of `designWidth` × `designHeight` goes
// in one of `width` × `height`.
TBounds AnchoredBounds(const TBounds& design, TAnchors anchors, int designWidth, int designHeight,
                       int width, int height);

// Where a window of `width` × `height` goes beside `owner` (both outer rectangles): on its
// right where `area` (the screen's available area) has room, else on its left, else at the
// area's left edge; top-aligned with `owner` as far as the area allows.
TBounds PlaceBeside(const TBounds& owner, int width, int height, const TBounds& area);
