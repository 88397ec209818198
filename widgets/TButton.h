#pragma once

#include "widgets/TControl.h"

// A push button; pressing it (mouse, Space, or Enter while it has the focus) runs OnClick.
class TButton : public TControl {
 public:
  static constexpr std::string_view kClassName = "TButton";
  TButton(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  TNotifyEvent OnClick;
};
