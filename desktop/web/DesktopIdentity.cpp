#include "desktop/DesktopIdentity.h"

// The page names the program and carries its icon (index.html, the web app manifest); there
// is no desktop to tell.
void ApplyDesktopIdentity() {}
