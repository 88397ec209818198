/*
 * Declares a text field that holds no copy of its text, so reading and writing go through its
 * methods.
 */
#pragma once

#include "widgets/TControl.h"

// A one-line text field.
class TEdit : public TControl {
 public:
  static constexpr std::string_view kClassName = "TEdit";
  TEdit(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }

  std::string Text() const;
  void SetText(std::string_view text);
  void Clear();
};
