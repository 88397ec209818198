#include "desktop/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "desktop/IconPixels.h"

namespace {

// The program's icon in every drawn size, from pixels compiled in: no image file to decode.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int i = 0; i < kIconPixelsCount; ++i) {
    const TIconPixels& size = kIconPixels[i];
    icon.addPixmap(
        QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(size.pixels), size.width,
                                  size.height, QImage::Format_ARGB32_Premultiplied)));
  }
  return icon;
}

}  // namespace

void ApplyDesktopIdentity() {
  const QString id = QString::fromLatin1(kDesktopId);
  QGuiApplication::setDesktopFileName(id);
  // Qt names the X11 window class after the application name; it must equal StartupWMClass.
  QGuiApplication::setApplicationName(id);
  QGuiApplication::setWindowIcon(ApplicationIcon());
}
