#include "widgets/Accessibility.h"

#include <string>

#include "widgets/web/Dom.h"

// The page's convention: a polite live region, the focus left where it is. One for the page,
// since a reader says its news whichever control they come from.
void Announce(TControl& /*control*/, std::string_view text) {
  web_announce(std::string(text).c_str());
}
