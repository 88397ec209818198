#pragma once

#include <QLocale>
#include <string>

// A locale's decimal separator, or a full stop when the locale gives none.
std::string DecimalSeparatorOf(const QLocale& locale);
