#pragma once

#include <string>
#include <vector>

#include "widgets/TControl.h"

// A titled frame of radio buttons in one column; at most one item is chosen.
class TRadioGroup : public TControl {
 public:
  static constexpr std::string_view kClassName = "TRadioGroup";
  TRadioGroup(std::string name, TForm& parent);
  ~TRadioGroup() override;
  std::string_view ClassName() const override { return kClassName; }

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  // 0-based; -1 when no item is chosen.
  int ItemIndex() const;
  // -1 unchecks every item; anything else outside the items raises std::out_of_range.
  void SetItemIndex(int index);
  void SetBounds(int left, int top, int width, int height) override;

  // The backend's radio button of an item.
  TNativeHandle* ItemHandle(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  int ItemCount() const { return static_cast<int>(items_.size()); }

 private:
  void CheckIndex(int index) const;

  TForm& form_;
  std::vector<TNativeHandle*> items_;
};
