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
// The frames of the forms alive that belong to no other: those background work blocks, as a
// desktop's modal progress does, while the windows that belong to one show its state and take
// input meanwhile.
std::vector<int> UnownedFrames();
// The frame a dialog centres on: the last one shown of those visible, or 0.
int ActiveFrame();

}  // namespace web
