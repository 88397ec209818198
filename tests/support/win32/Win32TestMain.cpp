// The main routine of the Win32 GUI test programs: the application started as the program
// starts it, and a watchdog that fails the running test on any dialog the test did not
// intercept, naming it, and closes it, so that no test waits for a person.
#include <gtest/gtest.h>

#include "support/GuiDriver.h"
#include "widgets/TApplication.h"
#include "widgets/win32/Win32.h"

namespace {

void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
  gui::FailOnStrayDialog();
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  SetTimer(nullptr, 0, 50, Watchdog);
  return RUN_ALL_TESTS();
}
