/*
 * Reads the decimal separator from the user's Windows locale settings.
 */
#include "widgets/FormatSettings.h"

#include "widgets/win32/Win32.h"

std::string SystemDecimalSeparator() {
  wchar_t separator[8] = {};
  // The count includes the terminating null: 0 is failure, 1 an empty separator.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return ".";
  return Narrow(separator);
}
