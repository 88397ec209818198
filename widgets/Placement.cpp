#include "widgets/Placement.h"

#include <algorithm>

namespace {

// The start of a span of `size` moved just enough to lie within [areaStart, areaStart +
// areaSize), but never before areaStart.
int Fit(int start, int size, int areaStart, int areaSize) {
  return std::max(areaStart, std::min(start, areaStart + areaSize - size));
}

}  // namespace

TRect FitOnto(const TRect& window, const TRect& area) {
  return {Fit(window.left, window.width, area.left, area.width),
          Fit(window.top, window.height, area.top, area.height), window.width, window.height};
}

TRect CentredOn(int width, int height, const TRect& area) {
  return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width,
          height};
}

int WidthForCaption(int captionWidth, int titleBarHeight) {
  return captionWidth + 6 * titleBarHeight;
}

TRect PlaceBeside(const TRect& owner, int width, int height, const TRect& area) {
  constexpr int kGap = 8;
  int left = owner.left + owner.width + kGap;
  if (left + width > area.left + area.width) left = owner.left - kGap - width;
  left = std::max(left, area.left);
  const int top =
      std::clamp(owner.top, area.top, std::max(area.top, area.top + area.height - height));
  return {left, top, width, height};
}
