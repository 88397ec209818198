#pragma once

#include <string>
#include <vector>

#include "widgets/TControl.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// A titled frame of radio buttons in one column; at most one item is chosen.
class TRadioGroup : public TControl {
 public:
  static constexpr std::string_view kClassName = "TRadioGroup";
  TRadioGroup(std::string name, QWidget* parent);
  std::string_view ClassName() const override { return kClassName; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  // 0-based; -1 when no item is chosen.
  int ItemIndex() const;
  // -1 unchecks every item; anything else outside the items raises std::out_of_range.
  void SetItemIndex(int index);

  QGroupBox* Widget() const;
  QRadioButton* ItemButton(int index) const;

 private:
  QButtonGroup* group_;
};
