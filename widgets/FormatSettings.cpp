/*
 * Keeps the decimal separator in a function-local optional, filled from the system at the first
 * request unless one was set before.
 */
#include "widgets/FormatSettings.h"

#include <optional>

namespace {

std::optional<std::string>& Separator() {
  static std::optional<std::string> separator;
  return separator;
}

}  // namespace

void ReadFormatSettings() {
  Separator() = SystemDecimalSeparator();
}

void SetDecimalSeparator(std::string separator) {
  Separator() = std::move(separator);
}

std::string DecimalSeparator() {
  if (!Separator()) ReadFormatSettings();
  return *Separator();
}
