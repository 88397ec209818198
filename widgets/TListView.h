#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/TControl.h"

// A column's headers, the fullest first, and whether a narrow table may leave it out: before
// the texts shorten beyond level `keptTo` (see FitColumnForms' allDownTo; the least of the
// optional columns' counts for the table).
struct TListColumn {
  std::vector<std::string> headers;
  bool optional = false;
  int keptTo = 0;
};
// A cell's texts, the fullest first; every cell of a table shows the same level of detail.
using TListCell = std::vector<std::string>;

// The level down to which a table keeps every column: the least `keptTo` of its optional ones.
inline int AllColumnsDownTo(const std::vector<TListColumn>& columns) {
  int level = std::numeric_limits<int>::max();
  for (const TListColumn& column : columns)
    if (column.optional) level = std::min(level, column.keptTo);
  return level;
}

// A cell's or header's text at `level` of detail; one with fewer forms keeps its last.
inline const std::string& FormAt(const std::vector<std::string>& forms, int level) {
  static const std::string none;
  if (forms.empty()) return none;
  return forms[std::min<std::size_t>(static_cast<std::size_t>(std::max(level, 0)),
                                     forms.size() - 1)];
}

// How many levels of detail a table's headers and cells offer: the most forms any one has.
inline int LevelsOf(const std::vector<TListColumn>& columns,
                    const std::vector<std::vector<TListCell>>& rows) {
  std::size_t levels = 1;
  for (const TListColumn& column : columns) levels = std::max(levels, column.headers.size());
  for (const auto& cells : rows)
    for (const TListCell& cell : cells) levels = std::max(levels, cell.size());
  return static_cast<int>(levels);
}

// The system's table control in report style: column headers, rows of texts, one row chosen
// (the user may select more, for copying), read-only. The columns share the table's width (see
// FitColumnForms): each as wide as its texts at the fullest level of detail at which all fit
// whole, optional columns left out before a cell is cut; a cell whose shown text is shorter
// than its fullest gives the fullest to screen readers and as its tooltip.
class TListView : public TControl {
 public:
  static constexpr std::string_view kClassName = "TListView";
  TListView(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }
  void SetBounds(int left, int top, int width, int height) override;

  void SetColumns(const std::vector<std::string>& headers);
  void SetColumnForms(const std::vector<TListColumn>& columns);
  std::vector<std::string> Columns() const;
  // Between the two, rows change without the columns being fitted again: once, at the end.
  void BeginUpdate();
  void EndUpdate();
  // Rows beyond `count` go; new ones are empty.
  void SetRowCount(int count);
  int RowCount() const;
  // A row's texts; `stressed` draws it in bold.
  void SetRow(int row, const std::vector<std::string>& cells, bool stressed = false);
  void SetRowForms(int row, const std::vector<TListCell>& cells, bool stressed = false);
  // The cell's fullest text, and the one the table shows at its present width.
  std::string Cell(int row, int column) const;
  std::string ShownCell(int row, int column) const;
  // False for an optional column left out for want of room.
  bool ColumnShown(int column) const;
  bool RowStressed(int row) const;
  // The chosen row, -1 for none; setting it does not run OnSelectItem.
  int ItemIndex() const;
  void SetItemIndex(int row);
  // The rows selected, in order; the chosen one among them.
  std::vector<int> SelectedRows() const;
  // What screen readers call the table.
  void SetAccessibleName(std::string_view name);

  // Runs when the user chooses another row.
  TNotifyEvent OnSelectItem;
};
