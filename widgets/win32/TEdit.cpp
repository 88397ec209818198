#include "widgets/TEdit.h"

#include "widgets/win32/Win32.h"

TEdit::TEdit(std::string name, TForm& parent)
    : TControl(std::move(name),
               ToHandle(CreateChild(parent, L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                                    WS_EX_CLIENTEDGE))) {
  // The text as typed, of any length: no limit of the control's own cuts it.
  SendMessageW(Hwnd(*this), EM_SETLIMITTEXT, 0, 0);
}

std::string TEdit::Text() const {
  return WindowText(Hwnd(*this));
}

void TEdit::SetText(std::string_view text) {
  SetWindowText(Hwnd(*this), text);
}

void TEdit::Clear() {
  SetWindowText(Hwnd(*this), "");
}
