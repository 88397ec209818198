#pragma once

// What the web backend's controls need of their form. Not for the window.
#include <string>
#include <vector>

#include "widgets/TForm.h"
#include "widgets/web/EventLoop.h"

namespace web {

// The frame's element of a form.
int FrameOf(const TForm& form);
// A receiver of events that goes with the form: forgotten when it is destroyed.
int ListenFor(const TForm& form, THandler handler);
// The form's font as CSS gives it, for its canvases.
std::string FontOf(const TForm& form);
// The frames of every form alive, the windows that belong to no other first.
std::vector<int> Frames();
// The frame a dialog centres on: the last one shown of those visible, or 0.
int ActiveFrame();

}  // namespace web
