#pragma once

#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TRadioGroup.h"

// The calculator window. Its layout (Unit1.json) creates the controls and binds the buttons.
class TForm1 : public TForm {
 public:
  TForm1();

  TRadioGroup* RadioGroup1 = nullptr;  // the integrand
  TRadioGroup* RadioGroup2 = nullptr;  // the method
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TEdit* Edit1 = nullptr;  // lower limit
  TEdit* Edit2 = nullptr;  // upper limit
  TEdit* Edit3 = nullptr;  // accuracy
  TEdit* Edit4 = nullptr;  // result
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;
  TButton* Button3 = nullptr;

  void Button1Click(TObject* Sender);  // Compute
  void Button2Click(TObject* Sender);  // Clear
  void Button3Click(TObject* Sender);  // Exit
};

extern TForm1* Form1;
