#pragma once

#include "widgets/TControl.h"

class QLabel;

// Static text. It sizes itself to its caption, keeping its place.
class TLabel : public TControl {
 public:
  static constexpr std::string_view kClassName = "TLabel";
  TLabel(std::string name, QWidget* parent);
  std::string_view ClassName() const override { return kClassName; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // The control this label names, for screen readers and the keyboard.
  void SetFocusControl(TControl* control);
  QLabel* Widget() const;
};
