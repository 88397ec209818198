#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTextStream>
#include <map>
#include <ostream>

#include "desktop/DesktopIdentity.h"

// Readable failure messages; found by argument-dependent lookup, hence in QString's namespace.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// The keys of the [Desktop Entry] group, without localised variants.
std::map<QString, QString> ReadDesktopEntry(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  QTextStream in(&file);
  std::map<QString, QString> keys;
  bool inEntry = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(u'[')) {
      inEntry = line == QLatin1String("[Desktop Entry]");
    } else if (inEntry && line.contains(u'=') && !line.startsWith(u'#')) {
      const auto eq = line.indexOf(u'=');
      keys[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
  }
  return keys;
}

// A task switcher finds a window's menu entry and icon by these names; one that differs
// leaves the window with a generic icon, or as a second entry beside the launcher.
TEST(DesktopIdentity, MatchesTheDesktopEntry) {
  ApplyDesktopIdentity();
  const auto entry = ReadDesktopEntry(QStringLiteral(INTEGRAL_DESKTOP_ENTRY));

  EXPECT_EQ(QGuiApplication::desktopFileName(),
            QFileInfo(QStringLiteral(INTEGRAL_DESKTOP_ENTRY)).completeBaseName());
  // Qt's X11 window class is the application name.
  EXPECT_EQ(entry.at(QStringLiteral("StartupWMClass")), QGuiApplication::applicationName());
  EXPECT_EQ(entry.at(QStringLiteral("Icon")), QString::fromLatin1(kDesktopId));
  EXPECT_EQ(entry.at(QStringLiteral("Exec")), QStringLiteral("integral"));
}

TEST(DesktopIdentity, WindowsGetTheIconInEveryDrawnSize) {
  ApplyDesktopIdentity();
  const QIcon icon = QGuiApplication::windowIcon();
  const QList<QSize> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
  EXPECT_EQ(icon.availableSizes(), expected);
  for (const QSize& size : expected) {
    const QImage image = icon.pixmap(size).toImage();
    EXPECT_EQ(image.size(), size);
    // A drawn icon, not a blank square: the corners are outside the rounded plate.
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 128) << size.width();
    EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    // The pixels compiled in are the drawing installed in the theme, as a pixmap holds it.
    const QImage drawn(
        QStringLiteral(INTEGRAL_ICONS_DIR "/hicolor/%1x%1/apps/integral.png").arg(size.width()));
    EXPECT_TRUE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << size.width();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs this program at build time, where there may be no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
