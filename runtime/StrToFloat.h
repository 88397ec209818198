#pragma once

#include <string_view>

// Text to double by the program's number grammar with the given decimal separator (one
// character, UTF-8; empty means a full stop):
//   spaces* [+|-] digits* [separator digits*] [(E|e) [+|-] digits*] spaces*
// with at least one digit or the separator in the mantissa. Only ' ' is a space and only
// ASCII '0'-'9' are digits; no thousands separator. The exponent's digits are read while its
// signed value stays below 500, so a positive exponent of 5000 or more leaves a digit over and
// the text is invalid, while a negative one of any length reads; "E" without digits is E0.
// The value is rounded correctly to extended precision (80-bit long double), independent of
// the process locale, and then rounded to double.
// Raises EConvertError("'<text as typed>' is not a valid floating point value") for a text
// outside the grammar or a value beyond the extended range, and EOverflow for a value within
// the extended range but beyond the double range. Values too small for a double give a
// denormal or 0 silently. Runs in time linear in the text's length.
double StrToFloat(std::string_view text, std::string_view decimalSeparator);
