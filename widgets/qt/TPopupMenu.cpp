/*
 * Builds a window's commands as Qt actions that serve both as shortcuts and as context menu items.
 * Add creates an action once and registers it with the window; the attach methods answer a context
 * menu request by filling a new QMenu with those same actions. The QMenu is temporary, while the
 * actions last as long as the TPopupMenu.
 */
#include "widgets/TPopupMenu.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <vector>

#include "widgets/BackgroundWork.h"
#include "widgets/TControl.h"
#include "widgets/TForm.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

struct TPopupMenu::TImpl {
  QWidget* window;
  std::vector<QAction*> actions;  // owned by the window's widget
};

TPopupMenu::TPopupMenu(TForm& owner) : impl_(std::make_unique<TImpl>()) {
  impl_->window = QtWidget(owner);
}

// The actions go with the menu, before the window does.
TPopupMenu::~TPopupMenu() {
  qDeleteAll(impl_->actions);
}

void TPopupMenu::Add(std::string_view caption, std::string_view shortCut, TNotifyEvent onClick) {
  auto* action = new QAction(ToQString(caption), impl_->window);
  if (!shortCut.empty()) {
    action->setShortcut(QKeySequence(ToQString(shortCut), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
  }
  // With the action as context, the connection ends when the destructor deletes the action, and
  // the captured this is not used after that.
  QObject::connect(action, &QAction::triggered, action, [this, onClick = std::move(onClick)] {
    // Holds for shortcut and menu item alike: a trigger during background work is dropped, not
    // deferred.
    if (!BackgroundWorkRunning()) CallEvent(onClick, this);
  });
  impl_->window->addAction(action);  // the shortcut works throughout the window
  impl_->actions.push_back(action);
}

void TPopupMenu::AttachTo(TControl& control) {
  QWidget* widget = QtWidget(control);
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [this, widget](QPoint at) {
    auto* edit = qobject_cast<QLineEdit*>(widget);
    QMenu* menu = edit != nullptr ? edit->createStandardContextMenu() : new QMenu(widget);
    if (!menu->isEmpty()) menu->addSeparator();
    // The list is read at each request, so items added after attaching appear too. QMenu does not
    // own these actions, and they survive its deletion.
    for (QAction* action : impl_->actions) menu->addAction(action);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A scrolling view (a table) reports the place in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    menu->popup((area != nullptr ? area->viewport() : widget)->mapToGlobal(at));
  });
}

void TPopupMenu::AttachToBackground() {
  QWidget* window = impl_->window;
  window->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(window, &QWidget::customContextMenuRequested, window, [this, window](QPoint at) {
    auto* menu = new QMenu(window);
    for (QAction* action : impl_->actions) menu->addAction(action);
    // popup returns at once, so the menu must outlive this handler and delete itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(window->mapToGlobal(at));
  });
}
