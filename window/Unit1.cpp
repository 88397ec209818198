#include "window/Unit1.h"

#include <QtGlobal>

#include "integration/RectangleIntegral.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "widgets/BusyCursor.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() {
  Q_INIT_RESOURCE(Unit1);  // the layout lives in this static library
  RegisterField("RadioGroup1", RadioGroup1);
  RegisterField("RadioGroup2", RadioGroup2);
  RegisterField("Label1", Label1);
  RegisterField("Label2", Label2);
  RegisterField("Label3", Label3);
  RegisterField("Label4", Label4);
  RegisterField("Edit1", Edit1);
  RegisterField("Edit2", Edit2);
  RegisterField("Edit3", Edit3);
  RegisterField("Edit4", Edit4);
  RegisterField("Button1", Button1);
  RegisterField("Button2", Button2);
  RegisterField("Button3", Button3);
  RegisterHandler("Button1Click", &TForm1::Button1Click);
  RegisterHandler("Button2Click", &TForm1::Button2Click);
  RegisterHandler("Button3Click", &TForm1::Button3Click);
  LoadLayout(":/window/Unit1.json");
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  const std::string separator = DecimalSeparator();
  // The first field that is not a number ends the command; the later ones are not read.
  const double lower = StrToFloat(Edit1->Text(), separator);
  const double upper = StrToFloat(Edit2->Text(), separator);
  const double accuracy = StrToFloat(Edit3->Text(), separator);

  TIntegrand integrand = nullptr;
  const int function = RadioGroup1->ItemIndex();
  if (function >= 0 && function < static_cast<int>(Integrands.size()))
    integrand = Integrands[function];
  else
    ShowMessage("Ничего не выбрано");
  // Both methods offered run the same rectangle sums; only the choice has to be made.
  const int method = RadioGroup2->ItemIndex();
  const bool methodChosen = method == 0 || method == 1;
  if (!methodChosen) ShowMessage("метод не выбран");
  if (integrand == nullptr || !methodChosen) return;

  TBusyCursor busy;
  const double result = RectangleIntegral(integrand, lower, upper, accuracy);
  Edit4->SetText(FormatFixed(result, 10, 6, separator));
}

void TForm1::Button2Click(TObject* /*Sender*/) {
  RadioGroup1->SetItemIndex(-1);
  RadioGroup2->SetItemIndex(-1);
  Edit1->Clear();
  Edit2->Clear();
  Edit3->Clear();
  Edit4->Clear();
}

void TForm1::Button3Click(TObject* /*Sender*/) {
  Close();
}
