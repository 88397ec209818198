#pragma once

// What each backend provides to the shared part of the layer; not for the window.
#include <string>
#include <string_view>

#include "widgets/Dialogs.h"

// `text` (UTF-8) in lower case by the system's rules for every script.
std::string LowerCase(std::string_view text);
// The running program's file, as a UTF-8 path.
std::string ProgramPath();
// Shows the box for real and returns when it is dismissed.
void ShowNativeDialog(const TDialog& dialog);
