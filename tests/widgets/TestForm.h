/*
 * Builds a small form from a JSON layout held in the source, so a test can press its button, run
 * code of its own inside the click handler and count the clicks. A test that needs another layout
 * edits the good one as text and passes the result to the constructor.
 */
#pragma once

#include <functional>
#include <string>

#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TRadioGroup.h"

// A form of three controls whose button runs whatever the test puts into `action`.
class TTestForm : public TForm {
 public:
  explicit TTestForm(const std::string& layout) {
    RegisterField("Edit1", Edit1);
    RegisterField("Group1", Group1);
    RegisterField("Button1", Button1);
    RegisterHandler("Button1Click", &TTestForm::Button1Click);
    ApplyLayout(layout, "test layout");
  }
  TTestForm() : TTestForm(kGoodLayout) {}

  void Button1Click(TObject*) {
    ++clicks;
    if (action) action();
  }

  static constexpr const char* kGoodLayout = R"({
    "Caption": "Test", "Left": 10, "Top": 20, "Width": 300, "Height": 200, "PixelsPerInch": 96,
    "Font": {"Name": "MS Sans Serif", "Height": -11},
    "Controls": [
      {"Name": "Edit1", "Class": "TEdit", "Left": 8, "Top": 8, "Width": 65, "Height": 21,
       "Text": "", "TabOrder": 0},
      {"Name": "Group1", "Class": "TRadioGroup", "Left": 8, "Top": 40, "Width": 120,
       "Height": 100, "Caption": "Group1", "Items": ["a", "b", "c"], "TabOrder": 1},
      {"Name": "Button1", "Class": "TButton", "Left": 150, "Top": 8, "Width": 75,
       "Height": 25, "Caption": "Go", "TabOrder": 2, "OnClick": "Button1Click"}
    ]})";

  TEdit* Edit1 = nullptr;
  TRadioGroup* Group1 = nullptr;
  TButton* Button1 = nullptr;
  std::function<void()> action;
  int clicks = 0;
};

// The good layout with the first `from` replaced by `to`.
inline std::string Replaced(const std::string& from, const std::string& to) {
  std::string layout = TTestForm::kGoodLayout;
  // Changes the first match only. If `from` is absent, find gives npos and replace throws
  // std::out_of_range, so a mistyped pattern stops the test instead of handing back the good
  // layout unnoticed.
  layout.replace(layout.find(from), from.size(), to);
  return layout;
}
