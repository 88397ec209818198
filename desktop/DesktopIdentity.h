#pragma once

// The name under which desktops know the program: its desktop entry (integral.desktop), its
// icon in the theme and its X11 window class all use it, so that the task switcher can match
// the running window to its menu entry.
inline constexpr char kDesktopId[] = "integral";

// Tells the toolkit the desktop id (desktop file name, application name, hence the X11 window
// class and the Wayland app id) and sets the icon of every window, from the pixels compiled
// into the program, so that it shows even when the program runs from the build folder. Call it
// once the application is initialized and before the first window is shown. On Windows the
// program file's resources carry the icon and there is nothing to set.
void ApplyDesktopIdentity();
