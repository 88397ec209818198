#include "widgets/TRadioGroup.h"

#include <algorithm>

#include "widgets/win32/Win32.h"

// The frame is a group box; its items are radio buttons beside it on the form, so that the
// form hears their clicks and the dialog keys move between them.
TRadioGroup::TRadioGroup(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(CreateChild(parent, L"BUTTON", BS_GROUPBOX | WS_GROUP))),
      form_(parent) {}

TRadioGroup::~TRadioGroup() {
  for (TNativeHandle* item : items_) DestroyWindow(ToHwnd(item));
}

std::string TRadioGroup::Caption() const {
  return WindowText(Hwnd(*this));
}

void TRadioGroup::SetCaption(std::string_view caption) {
  SetWindowText(Hwnd(*this), caption);
}

std::vector<std::string> TRadioGroup::Items() const {
  std::vector<std::string> items;
  for (TNativeHandle* item : items_) items.push_back(WindowText(ToHwnd(item)));
  return items;
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  for (TNativeHandle* item : items_) DestroyWindow(ToHwnd(item));
  items_.clear();
  HWND after = Hwnd(*this);
  for (const std::string& text : items) {
    // The first item starts the group of arrow-key navigation and is its tab stop.
    const DWORD style = BS_AUTORADIOBUTTON | (items_.empty() ? WS_GROUP | WS_TABSTOP : 0);
    HWND item = CreateChild(form_, L"BUTTON", style);
    SetWindowText(item, text);
    SetWindowPos(item, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = item;
    items_.push_back(ToHandle(item));
  }
  RECT frame;
  GetWindowRect(Hwnd(*this), &frame);
  MapWindowPoints(nullptr, GetParent(Hwnd(*this)), reinterpret_cast<POINT*>(&frame), 2);
  SetBounds(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

// The items share the frame's height below its title equally, one column, in order.
void TRadioGroup::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (items_.empty()) return;
  const int font = FontPixels(form_);
  const int margin = std::max(1, static_cast<int>(8 * FormScale(form_)));
  const int inner = top + font + 2;
  const int share = std::max(1, (top + height - margin / 2 - inner) / ItemCount());
  const int itemHeight = std::min(share, font + 6);
  for (int i = 0; i < ItemCount(); ++i) {
    SetWindowPos(ItemHwnd(*this, i), nullptr, left + margin,
                 inner + i * share + (share - itemHeight) / 2, width - 2 * margin, itemHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (SendMessageW(ItemHwnd(*this, i), BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  CheckIndex(index);
  for (int i = 0; i < ItemCount(); ++i)
    SendMessageW(ItemHwnd(*this, i), BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
}
