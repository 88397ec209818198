/*
 * Keeps popup menus whose commands are reached from a control's context menu, from a window
 * background's, or by shortcut key. Each menu enters its state in a map keyed by the owner's
 * window, where RunShortcut and ShowBackgroundMenu look it up, while an attached control gets the
 * state through its subclass procedure. The three ways meet in Run, which calls the item's
 * handler. The system's popup is built anew at each showing, and an item's position in the list
 * gives its command number.
 */
#include "widgets/TPopupMenu.h"

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "widgets/BackgroundWork.h"
#include "widgets/TApplication.h"
#include "widgets/TControl.h"
#include "widgets/TForm.h"
#include "widgets/win32/Win32.h"

namespace {

constexpr UINT kFirstCommand = 0x8000;  // above every command of the edit control's own menu

struct TShortCut {
  UINT key = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// "Ctrl+Shift+H", "Alt+F4": modifiers, then one letter, digit or function key.
TShortCut ParseShortCut(std::string_view text) {
  // Takes one part per round: "Ctrl+Shift+H" sets ctrl, then shift, then the key 'H'. A part it
  // does not know is passed over, and a text without a key leaves 0, which matches no message.
  TShortCut shortCut;
  while (!text.empty()) {
    const std::size_t plus = text.find('+');
    const std::string_view part = text.substr(0, plus);
    if (part == "Ctrl") {
      shortCut.ctrl = true;
    } else if (part == "Shift") {
      shortCut.shift = true;
    } else if (part == "Alt") {
      shortCut.alt = true;
    } else if (part.size() == 1) {
      // The virtual-key codes of letters and digits are their upper-case ASCII codes, so "h" and
      // "H" both give 0x48.
      shortCut.key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(part[0])));
    } else if (part.size() > 1 && part[0] == 'F') {
      // "F4" gives VK_F1 + 4 - 1, which is VK_F4. A number must follow the F, as std::stoi throws
      // otherwise.
      shortCut.key = VK_F1 + static_cast<UINT>(std::stoi(std::string(part.substr(1)))) - 1;
    }
    if (plus == std::string_view::npos) break;
    text.remove_prefix(plus + 1);
  }
  return shortCut;
}

}  // namespace

// A menu's state, seen by the window's keyboard and background handlers too.
struct TMenuState {
  struct TItem {
    std::wstring text;  // the caption, a tab, the shortcut
    TShortCut shortCut;
    TNotifyEvent onClick;
  };
  TObject* menu = nullptr;  // the sender of its commands
  HWND window = nullptr;
  bool background = false;
  std::vector<TItem> items;

  // The menus of each window, for its shortcuts and its background.
  static std::map<HWND, std::vector<TMenuState*>>& Windows() {
    static std::map<HWND, std::vector<TMenuState*>> windows;
    return windows;
  }

  // Commands are dropped while a background work runs, however they were chosen, and so is a
  // number past the list's end.
  void Run(std::size_t item) {
    if (item < items.size() && !BackgroundWorkRunning()) CallEvent(items[item].onClick, menu);
  }

  void AppendItems(HMENU popup) const {
    for (std::size_t i = 0; i < items.size(); ++i)
      AppendMenuW(popup, MF_STRING, kFirstCommand + i, items[i].text.c_str());
  }

  // Shows `popup` at `at` (screen pixels; (-1, -1) from the keyboard: under `around`'s
  // top-left) and returns the command chosen, 0 for none.
  static UINT Track(HMENU popup, HWND around, LPARAM at) {
    // The halves are signed: left of the primary monitor x is negative, and 0xFFF6 must become
    // -10, not 65526.
    POINT place{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
      RECT rect;
      GetWindowRect(around, &rect);
      place = {rect.left + 4, rect.top + 4};
    }
    return static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, place.x,
                                            place.y, 0, around, nullptr));
  }

  static LRESULT CALLBACK Subclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
    if (message == WM_CONTEXTMENU) {
      auto* self = reinterpret_cast<TMenuState*>(data);
      try {
        self->ShowFor(control, lParam);
      } catch (...) {
        TApplication::HandleException();  // nothing crosses the window procedure
      }
      return 0;
    }
    return DefSubclassProc(control, message, wParam, lParam);
  }

  // An edit field's own entries (the system's, in its language), then ours.
  void ShowFor(HWND control, LPARAM at) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    const bool edit = lstrcmpiW(name, L"Edit") == 0;
    HMENU resource = nullptr;
    HMENU popup = nullptr;
    if (edit) {
      HMODULE user32 = GetModuleHandleW(L"user32.dll");
      resource = LoadMenuW(user32, L"EDITMENU");
      if (resource == nullptr) resource = LoadMenuW(user32, MAKEINTRESOURCEW(1));
      if (resource != nullptr) popup = GetSubMenu(resource, 0);
    }
    if (popup == nullptr) {
      popup = CreatePopupMenu();
    } else {
      DWORD start = 0;
      DWORD end = 0;
      SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
      const bool selection = start != end;
      const auto enable = [popup](UINT command, bool on) {
        EnableMenuItem(popup, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
      };
      // The undo entry may carry either number; EnableMenuItem changes nothing for one the menu
      // lacks.
      enable(EM_UNDO, SendMessageW(control, EM_CANUNDO, 0, 0) != 0);
      enable(WM_UNDO, SendMessageW(control, EM_CANUNDO, 0, 0) != 0);
      enable(WM_CUT, selection);
      enable(WM_COPY, selection);
      enable(WM_CLEAR, selection);
      enable(WM_PASTE, IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE);
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
    AppendItems(popup);
    SetFocus(control);
    const UINT command = Track(popup, control, at);
    // A popup taken from `resource` is part of it and goes with it; one from CreatePopupMenu is
    // destroyed by itself.
    if (resource != nullptr)
      DestroyMenu(resource);
    else
      DestroyMenu(popup);
    // Ours start at kFirstCommand; the system's entries carry the number of the message to send.
    // Select all is sent apart because it needs parameters: 0 and -1 take in the whole text.
    if (command >= kFirstCommand) {
      Run(command - kFirstCommand);
    } else if (command == EM_SETSEL) {
      SendMessageW(control, EM_SETSEL, 0, -1);
    } else if (command != 0) {
      SendMessageW(control, command, 0, 0);
    }
  }
};

struct TPopupMenu::TImpl : TMenuState {};

TPopupMenu::TPopupMenu(TForm& owner) : impl_(std::make_unique<TImpl>()) {
  impl_->menu = this;
  impl_->window = Hwnd(owner);
  TMenuState::Windows()[impl_->window].push_back(impl_.get());
}

TPopupMenu::~TPopupMenu() {
  // The map holds plain pointers, so the state must leave it before `impl_` frees it.
  auto& menus = TMenuState::Windows()[impl_->window];
  std::erase(menus, static_cast<TMenuState*>(impl_.get()));
  if (menus.empty()) TMenuState::Windows().erase(impl_->window);
}

void TPopupMenu::Add(std::string_view caption, std::string_view shortCut, TNotifyEvent onClick) {
  std::wstring text = Widen(caption);
  // A space before the tab keeps a gap before the shortcut where the menu's face measures the
  // caption narrower than it draws it (a stand-in face for "…" or Cyrillic under Wine).
  if (!shortCut.empty()) text += L" \t" + Widen(shortCut);
  impl_->items.push_back({std::move(text), ParseShortCut(shortCut), std::move(onClick)});
}

void TPopupMenu::AttachTo(TControl& control) {
  // Converted to TMenuState* first, the very type that Subclass casts the number back to.
  SetWindowSubclass(Hwnd(control), TMenuState::Subclass, 1,
                    reinterpret_cast<DWORD_PTR>(static_cast<TMenuState*>(impl_.get())));
}

void TPopupMenu::AttachToBackground() {
  impl_->background = true;
}

bool IsShortCut(std::string_view shortCut, const MSG& message) {
  const TShortCut key = ParseShortCut(shortCut);
  return message.message == WM_KEYDOWN && key.key != 0 && key.key == message.wParam &&
         key.ctrl == (GetKeyState(VK_CONTROL) < 0) && key.shift == (GetKeyState(VK_SHIFT) < 0) &&
         key.alt == (GetKeyState(VK_MENU) < 0);
}

// Looks at the key alone, so the caller must have checked that this is a WM_KEYDOWN. Menus are
// asked in the order they were created, and the first match wins.
bool RunShortcut(HWND window, const MSG& message) {
  const auto found = TMenuState::Windows().find(window);
  if (found == TMenuState::Windows().end()) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  for (TMenuState* menu : found->second) {
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
      const TShortCut& key = menu->items[i].shortCut;
      if (key.key != 0 && key.key == message.wParam && key.ctrl == ctrl && key.shift == shift &&
          key.alt == alt) {
        // The key counts as used even when Run drops the command. Returning at once also keeps the
        // loops off lists that the handler may have changed.
        menu->Run(i);
        return true;
      }
    }
  }
  return false;
}

bool ShowBackgroundMenu(HWND window, LPARAM at) {
  const auto found = TMenuState::Windows().find(window);
  if (found == TMenuState::Windows().end()) return false;
  for (TMenuState* menu : found->second) {
    if (!menu->background) continue;
    HMENU popup = CreatePopupMenu();
    menu->AppendItems(popup);
    const UINT command = TMenuState::Track(popup, window, at);
    DestroyMenu(popup);
    if (command >= kFirstCommand) menu->Run(command - kFirstCommand);
    // True even if nothing was chosen, and no later menu marked for the background gets a turn.
    return true;
  }
  return false;
}
