/*
 * Filters the events of the whole application and stops input and refused close requests aimed at
 * widgets outside the dialog. The constructor installs the filter and the destructor removes it,
 * so the blocking lasts as long as the object. In the filter, true ends an event's journey and
 * false lets it go on to its target.
 */
#include "widgets/qt/InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "widgets/qt/QtHandles.h"

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

TInputBlocker::TInputBlocker(std::function<bool(const QWidget& window)> onClose)
    : onClose_(std::move(onClose)) {
  qApp->installEventFilter(this);
}

TInputBlocker::~TInputBlocker() {
  qApp->removeEventFilter(this);
}

void TInputBlocker::BringDialogToFront() const {
  if (dialog_ == nullptr || !dialog_->isVisible()) return;
  // Only the minimised flag is cleared, so a maximised dialog comes back maximised.
  dialog_->setWindowState(dialog_->windowState() & ~Qt::WindowMinimized);
  dialog_->raise();
  dialog_->activateWindow();
}

bool TInputBlocker::eventFilter(QObject* target, QEvent* event) {
  const bool close = event->type() == QEvent::Close;
  // Qt hands input to its non-widget window objects first; it passes there and is judged once it
  // reaches a widget.
  if (!target->isWidgetType() || !(close || IsInput(event->type()))) return false;
  auto* widget = static_cast<QWidget*>(target);
  if (dialog_ != nullptr && widget->window() == dialog_) return false;
  // A window that belongs to another shows the work's state: it may be read meanwhile.
  if (widget->window()->property(kOwnerProperty).isValid()) return false;
  if (close) {
    // A child widget being closed does not close its window, so onClose_ is asked for top-level
    // windows only.
    if (!widget->isWindow() || onClose_(*widget)) return false;
    // QWidget::close() looks at the accepted flag: an ignored event keeps the window open.
    event->ignore();
    BringDialogToFront();
    return true;
  }
  // As with a modal dialog: the user is shown where to answer.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
    BringDialogToFront();
  return true;
}
