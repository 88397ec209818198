#pragma once

#include <memory>

#include "integration/PassLog.h"
#include "widgets/StartValues.h"
#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TPopupMenu.h"
#include "widgets/TRadioGroup.h"

class TForm2;

// The calculator window. Its layout (Unit1.json) creates the controls and binds the buttons.
class TForm1 : public TForm {
 public:
  TForm1();
  ~TForm1() override;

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
  // "Ход вычисления…" in the context menus of Edit4 and of the background: opens the window
  // of the passes, or brings it to the front.
  void MenuItem1Click(TObject* Sender);
  // Opens the computation a link holds, as a person would: its three texts typed into the
  // fields, its choices made (none where one is missing or names no item), then "Вычислить"
  // pressed. Values that name none of the link's parts are no computation: nothing happens.
  void OpenComputation(const TStartValues& values);

  // The passes of the last computation, as the window of the passes shows them.
  TPassLog Passes;
  // That window once opened, else nullptr.
  TForm2* PassesForm() const { return form2_.get(); }

 private:
  void ShowPasses();

  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TPopupMenu> popupMenu1_;
};

extern TForm1* Form1;
