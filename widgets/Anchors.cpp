/*
 * Computes where an anchored control goes when its form's client area changes size. Width and
 * height are handled apart, each by the same one-axis rule.
 */
#include "widgets/Anchors.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis: the start and extent of a control between the edges 0 and `size`.
void Place(int designStart, int designExtent, bool start, bool end, int designSize, int size,
           int& outStart, int& outExtent) {
  outExtent = designExtent;
  if (start && end) {
    outStart = designStart;
    // Stops at zero when the area shrinks by more than the control's extent.
    outExtent = std::max(0, designExtent + size - designSize);
  } else if (end) {
    outStart = designStart + size - designSize;
  } else if (start) {
    outStart = designStart;
  } else {  // centred in proportion
    // Start 40 and extent 20 in a design of 200 put the middle at 50; at size 300 it moves to 75,
    // so the start is 65. The max avoids dividing by a zero design size.
    const double middle = (designStart + designExtent / 2.0) * size / std::max(1, designSize);
    outStart = static_cast<int>(std::lround(middle - designExtent / 2.0));
  }
}

}  // namespace

TRect AnchoredBounds(const TRect& design, TAnchors anchors, int designWidth, int designHeight,
                     int width, int height) {
  TRect placed;
  Place(design.left, design.width, anchors.left, anchors.right, designWidth, width, placed.left,
        placed.width);
  Place(design.top, design.height, anchors.top, anchors.bottom, designHeight, height, placed.top,
        placed.height);
  return placed;
}
