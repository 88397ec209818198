#include "desktop/DesktopIdentity.h"
#include "widgets/TApplication.h"
#include "window/Unit1.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  application.Initialize();
  ApplyDesktopIdentity();
  application.CreateForm(Form1);
  return application.Run();
}
