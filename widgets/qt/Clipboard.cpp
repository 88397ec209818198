/*
 * Exchanges text with the system clipboard through Qt and measures a picture on it.
 */
#include "widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "widgets/Placement.h"
#include "widgets/qt/QtText.h"

void SetClipboardText(std::string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

TSize ClipboardPictureSize() {
  // With no picture there, Qt returns a null image, giving 0 by 0.
  const QImage image = QGuiApplication::clipboard()->image();
  return {image.width(), image.height()};
}
