/*
 * Lets a program draw a Qt widget through its OnPaint event. A Qt paint event wraps a painter in a
 * canvas, lends it to the box and fires OnPaint; Invalidate and CopyPicture both lead back to that
 * same path.
 */
#include "widgets/TPaintBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>

#include "widgets/qt/QtCanvas.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

class TPaintBox::TPaintWidget : public QWidget {
 public:
  TPaintWidget(TPaintBox& box, QWidget* parent) : QWidget(parent), box_(box) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    TQtCanvas canvas(painter, size(), logicalDpiX(), palette());
    // The canvas is a local of this call, so the pointer holds only while OnPaint runs and is
    // cleared before the canvas goes.
    box_.canvas_ = &canvas;
    CallEvent(box_.OnPaint, &box_);
    box_.canvas_ = nullptr;
  }

 private:
  TPaintBox& box_;
};

TPaintBox::TPaintBox(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new TPaintWidget(*this, QtWidget(parent)))) {}

void TPaintBox::Invalidate() {
  // Only schedules a repaint; OnPaint runs later, from the event loop.
  QtWidget(*this)->update();
}

void TPaintBox::CopyPicture() {
  QGuiApplication::clipboard()->setImage(QtWidget(*this)->grab().toImage());
}

void TPaintBox::SetAccessibleName(std::string_view name) {
  QtWidget(*this)->setAccessibleName(ToQString(name));
}

void TPaintBox::SetAccessibleDescription(std::string_view description) {
  QtWidget(*this)->setAccessibleDescription(ToQString(description));
}

std::string TPaintBox::AccessibleDescription() const {
  return QtWidget(*this)->accessibleDescription().toStdString();
}
