/*
 * Shows a group of radio buttons, each a page element of its own whose handle is kept in items_ in
 * index order. The checked state lives on the page alone, so ItemIndex() asks the buttons one by
 * one.
 */
#include "widgets/TRadioGroup.h"

#include "widgets/web/Controls.h"

TRadioGroup::TRadioGroup(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::RadioGroup, name)), form_(parent) {}

// The items are elements inside the group's and go with it.
TRadioGroup::~TRadioGroup() = default;

std::string TRadioGroup::Caption() const {
  return web::Take(web_get_text(web::ElementOf(*this)));
}

void TRadioGroup::SetCaption(std::string_view caption) {
  web_set_text(web::ElementOf(*this), std::string(caption).c_str());
}

void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
}

std::vector<std::string> TRadioGroup::Items() const {
  std::vector<std::string> items;
  for (TNativeHandle* item : items_) items.push_back(web::Take(web_get_text(web::ElementOf(item))));
  return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  // The old elements go before their handles are cleared, or nothing would be left to destroy them
  // by.
  for (TNativeHandle* item : items_) web_destroy(web::ElementOf(item));
  items_.clear();
  for (const std::string& item : items)
    items_.push_back(web::ToHandle(web_radio_add(web::ElementOf(*this), item.c_str())));
}

int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (web_radio_checked(web::ElementOf(ItemHandle(i)), -1) != 0) return i;
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  CheckIndex(index);
  if (index >= 0) {
    web_radio_checked(web::ElementOf(ItemHandle(index)), 1);
    return;
  }
  // A negative index unchecks every button, after which ItemIndex() returns -1.
  for (int i = 0; i < ItemCount(); ++i) web_radio_checked(web::ElementOf(ItemHandle(i)), 0);
}
