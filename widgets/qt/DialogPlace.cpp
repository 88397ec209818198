#include "widgets/qt/DialogPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "widgets/Placement.h"

QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

namespace {

QPoint CentredCorner(const QWidget* dialog, const QMargins& frame, const QRect& area) {
  const TRect place = CentredOn(dialog->width() + frame.left() + frame.right(),
                                dialog->height() + frame.top() + frame.bottom(),
                                {area.x(), area.y(), area.width(), area.height()});
  return {place.left, place.top};
}

// Once the window manager has framed the dialog, its own frame replaces the owner's in the
// centring: a fixed-size dialog often has a thinner frame than a window that can be resized.
class TFrameWatch : public QObject {
 public:
  TFrameWatch(QWidget* dialog, const QMargins& assumed, const QRect& area)
      : QObject(dialog), dialog_(dialog), assumed_(assumed), area_(area) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != dialog_ || (event->type() != QEvent::Move && event->type() != QEvent::Show &&
                               event->type() != QEvent::Resize))
      return false;
    const QMargins frame = FrameOf(dialog_);
    if (frame.isNull()) return false;  // not framed yet
    dialog_->removeEventFilter(this);
    if (frame != assumed_) dialog_->move(CentredCorner(dialog_, frame, area_));
    deleteLater();
    return false;
  }

 private:
  QWidget* dialog_;
  QMargins assumed_;
  QRect area_;
};

}  // namespace

void CentreDialog(QWidget* dialog, const QWidget* owner, const QRect& area) {
  const QMargins frame = FrameOf(owner);
  // Before the dialog shows, a window's place is its frame's corner.
  dialog->move(CentredCorner(dialog, frame, area));
  if (!frame.isNull()) new TFrameWatch(dialog, frame, area);
}
