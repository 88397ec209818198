#pragma once

#include <string>

// The decimal separator numbers are typed and shown with: the user's locale's, read at start
// and again whenever the system announces a change of locale settings.
std::string DecimalSeparator();

// Reads the separator again from the user's locale.
void ReadFormatSettings();

// Replaces the separator until the next read, as a test does.
void SetDecimalSeparator(std::string separator);

// The user's locale's separator as the system gives it now, or a full stop when it gives none.
std::string SystemDecimalSeparator();
