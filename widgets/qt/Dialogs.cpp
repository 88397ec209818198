#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "widgets/Backend.h"
#include "widgets/qt/QtText.h"

namespace {

// Sized to its text by Qt; its final size is known only when it is about to appear.
class TMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  }
};

}  // namespace

void ShowNativeDialog(const TDialog& dialog) {
  TMessageBox box(dialog.icon == TDialogIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  ToQString(dialog.caption), ToQString(dialog.text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
