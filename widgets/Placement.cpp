#include "widgets/Placement.h"

#include <algorithm>

namespace {

int Fit(int start, int length, int areaStart, int areaLength) {
  return std::max(std::min(start, areaStart + areaLength - length), areaStart);
}

}  // namespace

TPoint FitIntoArea(const TRect& window, const TRect& area) {
  return {Fit(window.left, window.width, area.left, area.width),
          Fit(window.top, window.height, area.top, area.height)};
}
