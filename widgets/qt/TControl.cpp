/*
 * Gives the wrapped Qt widget its object name and its geometry, which counts from the parent
 * widget's corner.
 */
#include "widgets/TControl.h"

#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

TControl::TControl(std::string name, TNativeHandle* handle)
    : name_(std::move(name)), handle_(handle) {
  QtWidget(*this)->setObjectName(ToQString(name_));
}

void TControl::SetBounds(int left, int top, int width, int height) {
  QtWidget(*this)->setGeometry(left, top, width, height);
}
