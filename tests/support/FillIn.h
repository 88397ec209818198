#pragma once

#include <string>

#include "support/DialogLog.h"
#include "support/GuiDriver.h"
#include "window/Unit1.h"

// What a person types and chooses before pressing "Вычислить"; -1 chooses nothing.
struct Input {
  const char* lower;
  const char* upper;
  const char* accuracy;
  int integrand;
  int method;
};

// Clears the window, types and chooses as a person would, forgets the dialogs seen so far and
// presses the button; returns the result field, which reads "kept" if the command left it.
inline std::string FillInAndCompute(TForm1& form, const Input& in, DialogLog& log) {
  gui::Click(*form.Button2);
  form.Edit4->SetText("kept");
  gui::Type(*form.Edit1, in.lower);
  gui::Type(*form.Edit2, in.upper);
  gui::Type(*form.Edit3, in.accuracy);
  if (in.integrand >= 0) gui::Choose(*form.RadioGroup1, in.integrand);
  if (in.method >= 0) gui::Choose(*form.RadioGroup2, in.method);
  log.dialogs.clear();
  gui::Click(*form.Button1);
  return form.Edit4->Text();
}
