#include "window/Unit1.h"

#include <atomic>
#include <string>

#include "integration/PassLog.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "widgets/Accessibility.h"
#include "widgets/BackgroundWork.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "window/ComputeProgress.h"
#include "window/Unit1Layout.h"
#include "window/Unit2.h"

TForm1* Form1 = nullptr;

namespace {

// The entry that opens the window of the passes, in the menus and in the progress dialog.
constexpr const char* kPassesCaption = "Ход вычисления…";
constexpr const char* kPassesShortCut = "Ctrl+Shift+H";

}  // namespace

TForm1::TForm1() {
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
  LoadLayout(kUnit1Layout);
  SetDialogIconName(TDialogIcon::Error, "Ошибка");
  popupMenu1_ = std::make_unique<TPopupMenu>(*this);
  popupMenu1_->Add(kPassesCaption, kPassesShortCut,
                   [this](TObject* sender) { MenuItem1Click(sender); });
  popupMenu1_->AttachTo(*Edit4);
  popupMenu1_->AttachToBackground();
}

TForm1::~TForm1() = default;

void TForm1::MenuItem1Click(TObject* /*Sender*/) {
  if (form2_ == nullptr) form2_ = std::make_unique<TForm2>(*this, Passes);
  form2_->ShowBeside(*this);
}

void TForm1::ShowPasses() {
  if (form2_ != nullptr) form2_->Refresh();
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

  // The sums run off the window's thread, which keeps the window painted meanwhile.
  // Passes records every pass as it ends; the window of the passes, when open, looks ten times a
  // second while the sums run and once more when they have ended, however they ended.
  TComputeProgress progress(integrand, lower, upper, accuracy);
  double result = 0.0;
  try {
    RunInBackground(
        [&](const std::atomic<bool>& stop) {
          progress.Watch(stop);
          result = LoggedRectangleIntegral(Passes, integrand, lower, upper, accuracy, &progress);
        },
        [this, &progress] {
          // The window of the passes opens from the progress dialog too, and follows the run.
          TWorkProgress shown = progress.Progress();
          shown.commandCaption = kPassesCaption;
          shown.commandShortCut = kPassesShortCut;
          shown.command = [this] { MenuItem1Click(nullptr); };
          return shown;
        },
        [this] { ShowPasses(); });
  } catch (const EAbort&) {
    Passes.Cancel();  // even when the sums ended as the user cancelled: Edit4 stays as it was
    ShowPasses();
    throw;
  } catch (...) {
    ShowPasses();
    throw;
  }
  ShowPasses();
  const std::string shown = FormatFixed(result, 10, 6, separator);
  Edit4->SetText(shown);
  // The focus stays on the button: screen readers are told the result.
  Announce(*Edit4, Label4->Caption() + " " + shown);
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
