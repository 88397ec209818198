// The main routine of the GUI test programs: Qt on the offscreen platform unless told
// otherwise, and a watchdog that fails the running test on any modal dialog the test did not
// intercept, naming it, and closes it, so that no test waits for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "GuiTest.h"
#include "support/GuiDriver.h"

namespace {

bool watched = true;

}  // namespace

void gui::WatchForStrayDialogs(bool on) {
  watched = on;
}

QString SaveScreenshot(QWidget* widget, const QString& name) {
  const QString path = QDir::current().absoluteFilePath(name + ".png");
  EXPECT_TRUE(widget->window()->grab().save(path)) << path.toStdString();
  return path;
}

QProgressDialog* VisibleProgress() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
      return progress;
  return nullptr;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication qt(argc, argv);

  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (!watched) return;
    QWidget* modal = QApplication::activeModalWidget();
    // A progress dialog goes away by itself when its work ends.
    if (modal == nullptr || qobject_cast<QProgressDialog*>(modal) != nullptr) return;
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "unexpected modal dialog \"" << modal->windowTitle().toStdString()
                  << "\": " << (box != nullptr ? box->text().toStdString() : "");
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  });
  watchdog.start(50);
  return RUN_ALL_TESTS();
}
