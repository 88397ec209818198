#include "widgets/Dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "widgets/QtText.h"
#include "widgets/TApplication.h"

namespace {

TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}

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

TDialogHook SetDialogHook(TDialogHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

void ShowDialog(const TDialog& dialog) {
  if (Hook()) {
    Hook()(dialog);
    return;
  }
  TMessageBox box(dialog.icon == TDialogIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  ToQString(dialog.caption), ToQString(dialog.text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  // Qt's translations would rename the button; it reads "OK" in every language.
  box.button(QMessageBox::Ok)->setText("OK");
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void ShowMessage(std::string_view text) {
  ShowDialog({TApplication::Title(), std::string(text), TDialogIcon::None});
}
