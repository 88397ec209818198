#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A count in digits grouped by threes: "16 777 215" with a space as `groupSeparator`.
std::string FormatCount(std::int64_t n, std::string_view groupSeparator);
