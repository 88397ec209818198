#include "widgets/TButton.h"

#include <QKeyEvent>

#include "widgets/BackgroundWork.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace {

// Outside dialogs Qt ignores Enter on a focused button; desktop users expect it to press it.
class TPushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

}  // namespace

TButton::TButton(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new TPushButton(QtWidget(parent)))) {
  QtWidget(*this)->setAutoDefault(false);
  // Input never reaches a window during background work, but a screen reader's press does.
  QObject::connect(QtWidget(*this), &QPushButton::clicked, QtWidget(*this), [this] {
    if (!BackgroundWorkRunning()) CallEvent(OnClick, this);
  });
}

std::string TButton::Caption() const {
  return QtWidget(*this)->text().toStdString();
}

void TButton::SetCaption(std::string_view caption) {
  QtWidget(*this)->setText(ToQString(caption));
}
