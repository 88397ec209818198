/*
 * Keeps the click handlers of a form's menu while the page shows its items. The page reports a
 * choice by number, and the receiver set up in the constructor calls the handler stored under it.
 */
#include "widgets/TPopupMenu.h"

#include <vector>

#include "widgets/BackgroundWork.h"
#include "widgets/TControl.h"
#include "widgets/TForm.h"
#include "widgets/web/Dom.h"
#include "widgets/web/WebForm.h"

struct TPopupMenu::TImpl {
  int frame = 0;
  int handler = 0;
  // An item's number is its index here; items are only appended, so numbers given out stay right.
  std::vector<TNotifyEvent> items;
};

TPopupMenu::TPopupMenu(TForm& owner) : impl_(std::make_unique<TImpl>()) {
  impl_->frame = web::FrameOf(owner);
  impl_->handler = web::Listen(
      [this](web::TEventKind kind, int item) {
        // A choice made while background work runs is dropped, not kept for later.
        if (kind != web::TEventKind::Menu || BackgroundWorkRunning()) return;
        if (item >= 0 && item < static_cast<int>(impl_->items.size()))
          CallEvent(impl_->items[static_cast<std::size_t>(item)], this);
      },
      impl_->frame);
}

// The page's items stay with the frame, answering no one.
TPopupMenu::~TPopupMenu() {
  // The receiver captured `this` and must not be called once the menu is gone.
  web::Forget(impl_->handler);
}

void TPopupMenu::Add(std::string_view caption, std::string_view shortCut, TNotifyEvent onClick) {
  impl_->items.push_back(std::move(onClick));
  // Numbered after the push: the third item gets 3 - 1 = 2.
  web_menu_add(impl_->frame, impl_->handler, static_cast<int>(impl_->items.size()) - 1,
               std::string(caption).c_str(), std::string(shortCut).c_str());
}

void TPopupMenu::AttachTo(TControl& control) {
  web_menu_attach(impl_->frame, web::ElementOf(control));
}

void TPopupMenu::AttachToBackground() {
  // 0 stands in place of a control's element.
  web_menu_attach(impl_->frame, 0);
}
