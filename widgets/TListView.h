#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "widgets/TControl.h"

// The system's table control in report style: column headers, rows of texts, one row chosen
// at a time, read-only. The columns share the table's width (see FitColumnWidths): each as wide
// as its texts where all fit, otherwise the widest cut alike, their texts shortened.
class TListView : public TControl {
 public:
  static constexpr std::string_view kClassName = "TListView";
  TListView(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }
  void SetBounds(int left, int top, int width, int height) override;

  void SetColumns(const std::vector<std::string>& headers);
  std::vector<std::string> Columns() const;
  // Rows beyond `count` go; new ones are empty.
  void SetRowCount(int count);
  int RowCount() const;
  // A row's texts; `stressed` draws it in bold.
  void SetRow(int row, const std::vector<std::string>& cells, bool stressed = false);
  std::string Cell(int row, int column) const;
  bool RowStressed(int row) const;
  // The chosen row, -1 for none; setting it does not run OnSelectItem.
  int ItemIndex() const;
  void SetItemIndex(int row);
  // What screen readers call the table.
  void SetAccessibleName(std::string_view name);

  // Runs when the user chooses another row.
  TNotifyEvent OnSelectItem;
};
