#pragma once

#include <string>

class QLocale;

// The decimal separator numbers are typed and shown with: the user's locale's, read at start
// and again whenever the desktop announces a change of locale settings.
std::string DecimalSeparator();

// Reads the separator again from the user's locale (QLocale::system()).
void ReadFormatSettings();

// Replaces the separator until the next read, as a test does.
void SetDecimalSeparator(std::string separator);

// A locale's decimal separator, or a full stop when the locale gives none.
std::string DecimalSeparatorOf(const QLocale& locale);
