// The main routine of the web GUI test programs, on the page's thread: the application
// started as the program starts it, and a watchdog that fails the running test on any dialog
// the test did not intercept, naming it, and answers it, so that no test waits for a person.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/GuiDriver.h"
#include "widgets/TApplication.h"
#include "widgets/web/EventLoop.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  web::StartTimer(50, gui::FailOnStrayDialog);
  const int failed = RUN_ALL_TESTS();
  // A main that has waited (Asyncify) returns to nobody: the page learns the code by exit.
  std::exit(failed);
}
