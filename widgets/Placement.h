#pragma once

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

// Where a window of `width` × `height` goes beside `owner` (both outer rectangles): on its
// right where `area` (the screen's available area) has room, else on its left, else at the
// area's left edge; top-aligned with `owner` as far as the area allows.
TRect PlaceBeside(const TRect& owner, int width, int height, const TRect& area);
