#include "widgets/qt/DialogPlace.h"

#include <QWidget>
#include <QWindow>

#include "widgets/Placement.h"

QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

void CentreDialog(QWidget* dialog, const QWidget* owner, const QRect& area) {
  const QMargins frame = FrameOf(owner);
  const TRect place = CentredOn(dialog->width() + frame.left() + frame.right(),
                                dialog->height() + frame.top() + frame.bottom(),
                                {area.x(), area.y(), area.width(), area.height()});
  // Before the dialog shows, a window's place is its frame's corner.
  dialog->move(place.left, place.top);
}
