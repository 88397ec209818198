#include "widgets/FormatSettings.h"

#include <QLocale>
#include <optional>

namespace {

std::optional<std::string>& Separator() {
  static std::optional<std::string> separator;
  return separator;
}

}  // namespace

std::string DecimalSeparatorOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  return point.isEmpty() ? "." : point.toStdString();
}

void ReadFormatSettings() {
  Separator() = DecimalSeparatorOf(QLocale::system());
}

void SetDecimalSeparator(std::string separator) {
  Separator() = std::move(separator);
}

std::string DecimalSeparator() {
  if (!Separator()) ReadFormatSettings();
  return *Separator();
}
