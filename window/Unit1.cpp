#include "window/Unit1.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "integration/PassLog.h"
#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"
#include "widgets/Accessibility.h"
#include "widgets/BackgroundWork.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "widgets/StartValues.h"
#include "window/ComputeProgress.h"
#include "window/Unit1Layout.h"
#include "window/Unit2.h"

TForm1* Form1 = nullptr;

namespace {

// The entry that opens the window of the passes, in the menus and in the progress dialog.
constexpr const char* kPassesCaption = "Ход вычисления…";
constexpr const char* kPassesShortCut = "Ctrl+Shift+H";

// A computation's link names Edit1, Edit2 and Edit3's texts as typed, then the indices of the
// integrand and the method chosen: ?a=0&b=1&eps=1e-6&f=1&m=0.
enum TLinkPart { kLower, kUpper, kAccuracy, kFunction, kMethod, kLinkParts };
constexpr std::array<const char*, kLinkParts> kLinkNames = {"a", "b", "eps", "f", "m"};

// The first text named `name`, or nullptr.
const std::string* Find(const TStartValues& values, std::string_view name) {
  for (const auto& [given, text] : values)
    if (given == name) return &text;
  return nullptr;
}

// A link's choice: an item's index in decimal digits; anything else chooses none.
int ChoiceIndex(const std::string* text, int items) {
  if (text == nullptr || text->empty() || text->size() > 2) return -1;
  int index = 0;
  for (const char digit : *text) {
    if (digit < '0' || digit > '9') return -1;
    index = index * 10 + (digit - '0');
  }
  return index < items ? index : -1;
}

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

void TForm1::OpenComputation(const TStartValues& values) {
  std::array<const std::string*, kLinkParts> parts{};
  bool any = false;
  for (int part = 0; part < kLinkParts; ++part) {
    parts[part] = Find(values, kLinkNames[part]);
    any = any || parts[part] != nullptr;
  }
  if (!any) return;
  TEdit* const fields[] = {Edit1, Edit2, Edit3};
  for (int part = kLower; part <= kAccuracy; ++part)
    fields[part]->SetText(parts[part] != nullptr ? *parts[part] : std::string());
  RadioGroup1->SetItemIndex(ChoiceIndex(parts[kFunction], RadioGroup1->ItemCount()));
  RadioGroup2->SetItemIndex(ChoiceIndex(parts[kMethod], RadioGroup2->ItemCount()));
  CallEvent(Button1->OnClick, Button1);
}

void TForm1::ShowPasses() {
  if (form2_ != nullptr) form2_->Refresh();
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  const std::string separator = DecimalSeparator();
  // The first field that is not a number ends the command; the later ones are not read.
  const std::string lowerText = Edit1->Text();
  const double lower = StrToFloat(lowerText, separator);
  const std::string upperText = Edit2->Text();
  const double upper = StrToFloat(upperText, separator);
  const std::string accuracyText = Edit3->Text();
  const double accuracy = StrToFloat(accuracyText, separator);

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
  // A link to this computation, where the system keeps one (the page's address).
  KeepStartValues({{kLinkNames[kLower], lowerText},
                   {kLinkNames[kUpper], upperText},
                   {kLinkNames[kAccuracy], accuracyText},
                   {kLinkNames[kFunction], std::to_string(function)},
                   {kLinkNames[kMethod], std::to_string(method)}});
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
