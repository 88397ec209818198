#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Texts by name, in order: what a program is opened with, and what it leaves for its next
// opening. The page keeps them in its address, so that a link opens it with them again; a
// desktop program takes no command line and keeps no settings, so it is opened with none and
// keeps none.
using TStartValues = std::vector<std::pair<std::string, std::string>>;

// Calls `open` with the values the program was opened with, as an event of the message loop
// once it runs and the main form shows; what `open` raises goes to the error box. Never called
// where the program was opened with none.
void OpenStartValues(std::function<void(const TStartValues&)> open);

// Leaves `values` for the program's next opening, in place of those of the same names: on the
// page, in its address, with no reload and no new entry in the history.
void KeepStartValues(const TStartValues& values);
