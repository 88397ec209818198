#include "desktop/DesktopIdentity.h"

// The icon is the program file's own (integral.rc), which every window class of the program
// takes, and a Windows program has no desktop id to announce.
void ApplyDesktopIdentity() {}
