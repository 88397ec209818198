// The stray-dialog watchdog of the test mains whose driver sees every dialog through
// gui::ActiveDialog (Win32, web): each backend's main calls FailOnStrayDialog from a timer.
#include <gtest/gtest.h>

#include "support/GuiDriver.h"

namespace {

bool watched = true;

}  // namespace

void gui::WatchForStrayDialogs(bool on) {
  watched = on;
}

void gui::FailOnStrayDialog() {
  if (!watched) return;
  const std::optional<gui::TDialogView> stray = gui::ActiveDialog();
  if (!stray) return;
  ADD_FAILURE() << "unexpected modal dialog \"" << stray->caption << "\": " << stray->text;
  gui::DismissDialog();
}
