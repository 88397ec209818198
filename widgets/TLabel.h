#pragma once

#include "widgets/TControl.h"

// Static text. It sizes itself to its caption, keeping its place; with word wrap on, it keeps
// the width it is given and wraps its caption to it.
class TLabel : public TControl {
 public:
  static constexpr std::string_view kClassName = "TLabel";
  TLabel(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // The control this label names, for screen readers and the keyboard.
  void SetFocusControl(TControl* control);
  void SetWordWrap(bool wrap);
  // The height the caption takes wrapped to `width`, in screen pixels.
  int HeightForWidth(int width) const;
};
