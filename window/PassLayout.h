#pragma once

#include "widgets/Placement.h"

// Where the parts of the window of the passes go in its client area, in screen pixels.
struct TPassLayout {
  TRect status, table, rectangles, changes, copy;
  bool sideBySide = false;       // the table left of the plots, else above them
  bool plotsSideBySide = false;  // the table above the plots, they side by side
};

// The parts for a client area of `client`, lengths of the design scaled by `scale` (screen
// pixels per 96-dpi pixel): table and plots side by side where the area is wide, stacked where
// it is narrow; wide but with too little room for the table beside the plots, the table above
// them and they side by side. The status takes `statusHeight` (its text wrapped to the status's
// width; 0: room for four lines), at most a quarter of the area's height.
TPassLayout LayOutPasses(TSize client, double scale, int statusHeight = 0);

// The smallest client area at which every part and every plot's labels have their room.
TSize LeastPassesSize(double scale);
