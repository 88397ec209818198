#include "desktop/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

namespace {

// The program's icon in every drawn size.
QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/integral.png").arg(size));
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
