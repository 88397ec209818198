/*
 * Turns each Qt paint event into a run of the box's OnPaint handler.
 */
#include "widgets/TPaintBox.h"

#include <QPaintEvent>
#include <QWidget>

#include "widgets/QtCanvas.h"
#include "widgets/QtText.h"

class TPaintBox::TPaintWidget : public QWidget {
 public:
  TPaintWidget(TPaintBox& box, QWidget* parent) : QWidget(parent), box_(box) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    TQtCanvas canvas(painter, size(), logicalDpiX(), palette());
    // The canvas lives on this stack frame, so the pointer is lent only while the handler runs;
    // CallEvent is noexcept, so the reset below is reached.
    box_.canvas_ = &canvas;
    CallEvent(box_.OnPaint, &box_);
    box_.canvas_ = nullptr;
  }

 private:
  TPaintBox& box_;
};

// The widget receives `*this` before the box's own members are initialised, so its constructor may
// only store the reference.
TPaintBox::TPaintBox(std::string name, QWidget* parent)
    : TControl(std::move(name), new TPaintWidget(*this, parent)) {}

void TPaintBox::Invalidate() {
  Widget()->update();
}

void TPaintBox::SetAccessibleName(std::string_view name) {
  Widget()->setAccessibleName(ToQString(name));
}

void TPaintBox::SetAccessibleDescription(std::string_view description) {
  Widget()->setAccessibleDescription(ToQString(description));
}

std::string TPaintBox::AccessibleDescription() const {
  return Widget()->accessibleDescription().toStdString();
}
