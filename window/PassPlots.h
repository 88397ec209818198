#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "integration/PassLog.h"
#include "widgets/Canvas.h"

// From this many rectangles on, a pass is drawn as the filled outline of its rectangles.
inline constexpr std::int64_t kMostSeparateRectangles = 300;

// f on [lower, upper] with the rectangles of the pass in `row` (none for -1), the last
// subinterval, which the sums leave out, outlined and empty.
void DrawRectangles(TCanvas& canvas, const TPassRecord& record, int row,
                    std::string_view separator);
// |S_k − S_{k−1}| against k on a logarithmic scale, the accuracy as a line, `row` stressed.
void DrawConvergence(TCanvas& canvas, const TPassRecord& record, int row);

// What each plot shows, for screen readers.
std::string RectanglesDescription(const TPassRecord& record, int row, std::string_view separator);
std::string ConvergenceDescription(const TPassRecord& record, int row, std::string_view separator);
