#pragma once

#include <string>
#include <string_view>

#include "widgets/Dialogs.h"

class TControl;

// Says `text` to screen readers as news from `control` (a command's result shown there), the
// focus staying where it is, as each system's convention has it: Qt raises the value and
// description changes of the control, Win32 makes it a polite live region and tells of its
// change.
void Announce(TControl& control, std::string_view text);

// What screen readers call a dialog's icon; the window gives the words ("Ошибка"), none by
// default.
void SetDialogIconName(TDialogIcon icon, std::string name);
std::string DialogIconName(TDialogIcon icon);
