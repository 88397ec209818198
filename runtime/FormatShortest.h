#pragma once

#include <string>
#include <string_view>

// The shortest text of `value` that StrToFloat reads back, with the same separator, as the
// very same double: 1.4902496337890625 stays whole, 0.1 is "0.1". Positional for magnitudes
// from 1e-5 up to below 1e15, otherwise "d.dddE-XX" as FormatFixed writes its general form;
// "-0" for minus zero; "NAN", "INF", "-INF". `decimalSeparator` empty means a full stop.
// The digits are the same on every platform: no printf, no process locale.
std::string FormatShortest(double value, std::string_view decimalSeparator);
