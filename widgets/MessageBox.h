#pragma once

#include "widgets/Dialogs.h"

// The box on Qt: owned by the active window (transient for it, so the window manager keeps it
// in front of it), with no minimise or maximise button, at least as wide as its caption and
// centred on the screen by its frame. Its text wraps, inside long words too, and scrolls
// where it would not fit on the screen; Ctrl+C copies all of it. Input to the other windows is
// dropped meanwhile, and a click on one of them brings the box to the front. Returns when the
// box is dismissed.
void ShowMessageBox(const TDialog& dialog);
