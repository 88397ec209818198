#include "widgets/TPopupMenu.h"

#include <windowsx.h>
#include <map>
#include <vector>

#include "widgets/BackgroundWork.h"
#include "widgets/TControl.h"
#include "widgets/TForm.h"
#include "widgets/win32/Win32.h"

namespace {

constexpr const wchar_t* kBackgroundMenu = L"integral.menu";
constexpr UINT_PTR kSubclass = 1;
constexpr UINT kFirstItem = 1000;

struct TShortCut {
  bool ctrl = false, shift = false, alt = false;
  UINT key = 0;
};

// "Ctrl+Shift+H": modifiers, then one letter or digit.
TShortCut Parse(std::string_view text) {
  TShortCut shortCut;
  while (!text.empty()) {
    const std::size_t plus = text.find('+');
    const std::string_view part = text.substr(0, plus);
    if (part == "Ctrl")
      shortCut.ctrl = true;
    else if (part == "Shift")
      shortCut.shift = true;
    else if (part == "Alt")
      shortCut.alt = true;
    else if (part.size() == 1)
      shortCut.key = static_cast<unsigned char>(part[0]);
    text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
  }
  return shortCut;
}

// The menus whose shortcuts work in each window.
std::multimap<HWND, TPopupMenu*>& Owners() {
  static std::multimap<HWND, TPopupMenu*> owners;
  return owners;
}

// An edit field's own entries, as the system's menu has them, each the field's message.
HMENU EditMenu(HWND edit) {
  HMENU popup = CreatePopupMenu();
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const bool selected = end > start;
  const bool editable = !(GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY);
  const auto flag = [](bool on) { return on ? MF_STRING : MF_STRING | MF_GRAYED; };
  AppendMenuW(popup, flag(SendMessageW(edit, EM_CANUNDO, 0, 0) != 0), WM_UNDO, L"&Undo");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, flag(selected && editable), WM_CUT, L"Cu&t");
  AppendMenuW(popup, flag(selected), WM_COPY, L"&Copy");
  AppendMenuW(popup, flag(editable && IsClipboardFormatAvailable(CF_UNICODETEXT)), WM_PASTE,
              L"&Paste");
  AppendMenuW(popup, flag(selected && editable), WM_CLEAR, L"&Delete");
  AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup, flag(GetWindowTextLengthW(edit) > 0), EM_SETSEL, L"Select &All");
  return popup;
}

}  // namespace

struct TPopupMenu::TImpl {
  struct TItem {
    std::string caption, shortCutText;
    TShortCut shortCut;
    TNotifyEvent onClick;
  };
  HWND window;
  std::vector<TItem> items;
};

struct TPopupMenuAccess {
  // Shows the items after the `popup`'s own entries at `at` on the screen and runs the one
  // chosen; an entry of the field's own sends its message to `owner`.
  static void Track(TPopupMenu& menu, HWND owner, POINT at, HMENU popup) {
    const auto& items = menu.impl_->items;
    if (GetMenuItemCount(popup) > 0) AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::string text = items[i].caption;
      if (!items[i].shortCutText.empty()) text += "\t" + items[i].shortCutText;
      AppendMenuW(popup, MF_STRING, kFirstItem + i, Widen(text).c_str());
    }
    if (at.x == -1 && at.y == -1) {  // from the keyboard: below the control
      RECT place;
      GetWindowRect(owner, &place);
      at = {place.left, place.bottom};
    }
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(popup);
    if (chosen >= kFirstItem && chosen < kFirstItem + items.size()) {
      if (!BackgroundWorkRunning()) CallEvent(items[chosen - kFirstItem].onClick, &menu);
    } else if (chosen == EM_SETSEL) {
      SendMessageW(owner, EM_SETSEL, 0, -1);
    } else if (chosen != 0) {
      SendMessageW(owner, chosen, 0, 0);
    }
  }

  static LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
    if (message != WM_CONTEXTMENU) return DefSubclassProc(edit, message, wParam, lParam);
    SetFocus(edit);
    Track(*reinterpret_cast<TPopupMenu*>(data), edit, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
          EditMenu(edit));
    return 0;
  }

  static bool RunShortCut(TPopupMenu& menu, UINT key, bool ctrl, bool shift, bool alt) {
    for (const auto& item : menu.impl_->items) {
      const TShortCut& s = item.shortCut;
      if (s.key != 0 && s.key == key && s.ctrl == ctrl && s.shift == shift && s.alt == alt) {
        CallEvent(item.onClick, &menu);
        return true;
      }
    }
    return false;
  }
};

TPopupMenu::TPopupMenu(TForm& owner) : impl_(std::make_unique<TImpl>()) {
  impl_->window = Hwnd(owner);
  Owners().emplace(impl_->window, this);
}

TPopupMenu::~TPopupMenu() {
  auto& owners = Owners();
  for (auto it = owners.begin(); it != owners.end();)
    it = it->second == this ? owners.erase(it) : std::next(it);
  if (GetPropW(impl_->window, kBackgroundMenu) == this) RemovePropW(impl_->window, kBackgroundMenu);
}

void TPopupMenu::Add(std::string_view caption, std::string_view shortCut, TNotifyEvent onClick) {
  impl_->items.push_back(
      {std::string(caption), std::string(shortCut), Parse(shortCut), std::move(onClick)});
}

void TPopupMenu::AttachTo(TControl& control) {
  SetWindowSubclass(Hwnd(control), TPopupMenuAccess::EditProcedure, kSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
}

void TPopupMenu::AttachToBackground() {
  SetPropW(impl_->window, kBackgroundMenu, this);
}

bool ShowBackgroundMenu(HWND form, LPARAM at) {
  auto* menu = static_cast<TPopupMenu*>(GetPropW(form, kBackgroundMenu));
  if (menu == nullptr) return false;
  TPopupMenuAccess::Track(*menu, form, {GET_X_LPARAM(at), GET_Y_LPARAM(at)}, CreatePopupMenu());
  return true;
}

bool RunShortCut(const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (message.hwnd == nullptr || BackgroundWorkRunning()) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0,
             alt = GetKeyState(VK_MENU) < 0;
  const auto [first, last] = Owners().equal_range(root);
  for (auto it = first; it != last; ++it)
    if (TPopupMenuAccess::RunShortCut(*it->second, static_cast<UINT>(message.wParam), ctrl, shift,
                                      alt))
      return true;
  return false;
}
