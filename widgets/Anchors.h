#pragma once

#include "widgets/Placement.h"

// Which edges of its form's client area a control keeps its distance to when the form is
// resized. Left and right both: it stretches; right alone: it moves; neither: it keeps its
// place in proportion. Likewise top and bottom.
struct TAnchors {
  bool left = true;
  bool top = true;
  bool right = false;
  bool bottom = false;
};

// Where a control placed at `design` in a client area of `designWidth` × `designHeight` goes
// in one of `width` × `height`.
TRect AnchoredBounds(const TRect& design, TAnchors anchors, int designWidth, int designHeight,
                     int width, int height);
