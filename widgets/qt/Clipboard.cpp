#include "widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "widgets/qt/QtText.h"

void SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}
