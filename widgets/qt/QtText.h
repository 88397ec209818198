#pragma once

#include <QString>
#include <string_view>

// The layer speaks UTF-8 std::string to the window and QString to Qt.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
