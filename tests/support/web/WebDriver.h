#pragma once

// What only the web driver offers, for the web backend's own tests.
#include <string>

namespace gui {

// Asks the runner to press a key or chord ("Escape", "Ctrl+Shift+H") on the focused element.
void PressKeys(const std::string& keys);
// The page hears that the browser's language changed.
void AnnounceLanguageChange();

}  // namespace gui
