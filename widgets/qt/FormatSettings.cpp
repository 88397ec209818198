/*
 * Turns a Qt locale's decimal separator into UTF-8 text; the system variant asks the system
 * locale, not Qt's default one.
 */
#include "widgets/qt/QtFormatSettings.h"

#include "widgets/FormatSettings.h"

std::string DecimalSeparatorOf(const QLocale& locale) {
  const QString point = locale.decimalPoint();
  return point.isEmpty() ? "." : point.toStdString();
}

std::string SystemDecimalSeparator() {
  return DecimalSeparatorOf(QLocale::system());
}
