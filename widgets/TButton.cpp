#include "widgets/TButton.h"

#include <QKeyEvent>
#include <QPushButton>

#include "widgets/BackgroundWork.h"
#include "widgets/QtText.h"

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

TButton::TButton(std::string name, QWidget* parent)
    : TControl(std::move(name), new TPushButton(parent)) {
  Widget()->setAutoDefault(false);
  // Input never reaches a window during background work, but a screen reader's press does.
  QObject::connect(Widget(), &QPushButton::clicked, Widget(), [this] {
    if (!BackgroundWorkRunning()) CallEvent(OnClick, this);
  });
}

QPushButton* TButton::Widget() const {
  return static_cast<QPushButton*>(TControl::Widget());
}

std::string TButton::Caption() const {
  return Widget()->text().toStdString();
}

void TButton::SetCaption(std::string_view caption) {
  Widget()->setText(ToQString(caption));
}
