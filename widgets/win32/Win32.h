#pragma once

// The Win32 backend's shared helpers: the window handles behind the layer's objects, text in
// UTF-16, and the form's font and scale for controls being created.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after windows.h, which they build on
#include <commctrl.h>
#include <shellscalingapi.h>

#include <string>
#include <string_view>

#include "widgets/Placement.h"
#include "widgets/TControl.h"
#include "widgets/TForm.h"
#include "widgets/TListView.h"
#include "widgets/TRadioGroup.h"

// An HWND travels through the toolkit-free headers as an opaque handle.
inline TNativeHandle* ToHandle(HWND window) {
  return reinterpret_cast<TNativeHandle*>(window);
}
inline HWND ToHwnd(TNativeHandle* handle) {
  return reinterpret_cast<HWND>(handle);
}
inline HWND Hwnd(const TControl& control) {
  return ToHwnd(control.Handle());
}
inline HWND Hwnd(const TForm& form) {
  return ToHwnd(form.Handle());
}
inline HWND ItemHwnd(const TRadioGroup& group, int index) {
  return ToHwnd(group.ItemHandle(index));
}

// Names of the window properties the backend keeps on windows, one each.
inline constexpr const wchar_t* kLabelProperty = L"widgets.label";   // the label naming a field
inline constexpr const wchar_t* kPaintBoxProperty = L"widgets.box";  // a paint box's TPaintBox
inline constexpr const wchar_t* kFontProperty = L"widgets.font";     // a paint box's font
// A paint box's accessible description, a std::string it owns.
inline constexpr const wchar_t* kDescriptionProperty = L"widgets.description";
// Set on a list view while the program itself changes its choice.
inline constexpr const wchar_t* kQuietProperty = L"widgets.quiet";
// A list view's texts in all their forms, a struct it owns.
inline constexpr const wchar_t* kTableProperty = L"widgets.table";

// ---- Win32.cpp: text, fonts, controls, the keyboard, dialogs' owner, monitors

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);
// A window's whole text, of any length.
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view text);

// Registers a window class of the program with the arrow cursor, `procedure`, and where given
// a background, an icon and class styles; true once it is registered. Call it once per class.
bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr,
                         HICON icon = nullptr, UINT style = 0);

// A child control of `form`'s window with the form's font; `GWLP_USERDATA` points back to
// `control` (nullptr for a radio group's items).
HWND CreateChild(TForm& form, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
HFONT FormFont(const TForm& form);
// Pixels of `form`'s current font's height, and its scale from layout pixels.
int FontPixels(const TForm& form);
double FormScale(const TForm& form);
// `text`'s size in `font`.
SIZE TextExtent(HFONT font, std::string_view text);

// The bold face of `font`, made once and kept for the program's life.
HFONT BoldFont(HFONT font);

// The label that names a field, for screen readers; nullptr when none does.
void SetLabelOf(HWND field, HWND label);
HWND LabelOf(HWND field);

// The font the program's windows use at `pixels` high: the layout's face, with the Cyrillic
// character set so that the Russian texts show in every locale.
HFONT CreateFormFont(const std::wstring& face, int pixels);

// Handles the keyboard as a dialog does (Tab, arrows, Enter on a focused button) for the
// message's window; true when the message was used up.
bool PreTranslate(MSG& message);

// The window dialogs of the program belong to: the active window of this thread, else the
// main form's.
HWND DialogOwner();
void SetMainWindow(HWND window);

// The monitor's work area and dpi for a window (or, without one, the primary monitor).
RECT WorkAreaOf(HWND window);
UINT DpiOf(HWND window);

// The shared placement rules' rectangle for a Win32 one.
inline TRect ToRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}
// A place for a window of `size` centred on `area`, moved onto it where it would not fit.
TRect CentredOnto(SIZE size, const RECT& area);

// ---- Accessibility.cpp

// What screen readers call `window`, where its own text does not say it (a bar, an icon).
void SetAccessibleName(HWND window, std::string_view name);

// ---- TListView.cpp

// What a list view's notice to its form asks for (WM_NOTIFY's result).
LRESULT ListViewNotice(TListView& view, const NMHDR& notice);

// ---- TPopupMenu.cpp

// Whether `message` is the key `shortCut` names ("Ctrl+Shift+H"), with just its modifiers held.
bool IsShortCut(std::string_view shortCut, const MSG& message);
// A command of the form's popup menus for this key, run if there is one; true then.
bool RunShortcut(HWND window, const MSG& message);
// Shows the popup menu attached to `window`'s background, if there is one; true then.
bool ShowBackgroundMenu(HWND window, LPARAM at);

// ---- BackgroundWork.cpp

// The main window closed during a background work: the work stops, and the program ends.
void StopBackgroundWork();
