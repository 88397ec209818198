// The main routine of the web GUI test programs, on the window thread: the application
// started as the program starts it, and a watchdog that fails the running test on any dialog
// the test did not intercept, naming it, and answers it, so that no test waits for a person.
#include <gtest/gtest.h>

#include "support/GuiDriver.h"
#include "widgets/TApplication.h"
#include "widgets/web/EventLoop.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  web::StartTimer(50, gui::FailOnStrayDialog);
  return RUN_ALL_TESTS();
}
