// The layer's newer calls, in their plainest form until the page implements them: the fullest
// text of every cell, one chosen row, a label as the page lays it out, no announcement.
#include "widgets/Accessibility.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"

void TListView::SetColumnForms(const std::vector<TListColumn>& columns) {
  std::vector<std::string> headers;
  for (const TListColumn& column : columns)
    headers.push_back(column.headers.empty() ? std::string() : column.headers.front());
  SetColumns(headers);
}

void TListView::SetRowForms(int row, const std::vector<TListCell>& cells, bool stressed) {
  std::vector<std::string> texts;
  for (const TListCell& cell : cells) texts.push_back(cell.empty() ? std::string() : cell.front());
  SetRow(row, texts, stressed);
}

void TListView::BeginUpdate() {}

void TListView::EndUpdate() {}

std::string TListView::ShownCell(int row, int column) const {
  return Cell(row, column);
}

bool TListView::ColumnShown(int /*column*/) const {
  return true;
}

std::vector<int> TListView::SelectedRows() const {
  const int row = ItemIndex();
  return row >= 0 ? std::vector<int>{row} : std::vector<int>{};
}

void TLabel::SetWordWrap(bool /*wrap*/) {}

int TLabel::HeightForWidth(int /*width*/) const {
  return 0;
}

// The page will say it through an ARIA live region.
void Announce(TControl& /*control*/, std::string_view /*text*/) {}
