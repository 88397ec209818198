#include "desktop/DesktopIdentity.h"
#include "widgets/StartValues.h"
#include "widgets/TApplication.h"
#include "window/Unit1.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  application.Initialize();
  ApplyDesktopIdentity();
  application.CreateForm(Form1);
  // A link to the page opens with the computation it holds.
  OpenStartValues([](const TStartValues& values) { Form1->OpenComputation(values); });
  return application.Run();
}
