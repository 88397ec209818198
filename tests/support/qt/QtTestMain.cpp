// The main routine of the GUI test programs: Qt on the offscreen platform unless told
// otherwise, and a watchdog that fails the running test on any dialog the test did not
// intercept (modal to Qt, or a message box, which blocks input by itself), naming it, and
// closes it, so that no test waits for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>

#include "support/GuiDriver.h"
#include "support/GuiTest.h"
#include "widgets/qt/QtStart.h"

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

QMessageBox* VisibleMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) return box;
  return nullptr;
}

namespace {

// A dialog a test did not intercept: modal to Qt, or shown as our boxes are, modal in effect.
QWidget* StrayDialog() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && qobject_cast<QProgressDialog*>(modal) == nullptr) return modal;
  return VisibleMessageBox();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication qt(argc, argv);
  LoadQtTranslations();  // as the program does

  QTimer watchdog;
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (!watched) return;
    // A progress dialog goes away by itself when its work ends.
    QWidget* modal = StrayDialog();
    if (modal == nullptr) return;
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
