#pragma once

#include <cstdint>

// One drawn size of the window icon: premultiplied ARGB, one 32-bit value a pixel, rows top
// to bottom. Written at build time from icons/hicolor/*/apps/integral.png.
struct TIconPixels {
  int width, height;
  const std::uint32_t* pixels;
};

extern const TIconPixels kIconPixels[];
extern const int kIconPixelsCount;
