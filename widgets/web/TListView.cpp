#include "widgets/TListView.h"

#include <map>
#include <vector>

#include "widgets/Placement.h"

#include "widgets/web/Controls.h"
#include "widgets/web/WebForm.h"

namespace {

// The table's texts, kept here too: the page only shows them.
struct TListData {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> stressed;
  int chosen = -1;
};

std::map<const TListView*, TListData>& Lists() {
  static std::map<const TListView*, TListData> lists;
  return lists;
}

TListData& Data(const TListView& view) {
  return Lists()[&view];
}

// The columns share the table's width by the rule every backend follows.
void FitColumns(const TListView& view) {
  int measured[64] = {};
  const int count = web_list_wanted(web::ElementOf(view), measured, 64);
  if (count == 0) return;
  const std::vector<int> widths =
      FitColumnWidths(std::vector<int>(measured, measured + count), measured[count]);
  web_list_widths(web::ElementOf(view), widths.data(), count);
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::List, name,
                                 web::ListenFor(parent, [this](web::TEventKind kind, int row) {
                                   if (kind != web::TEventKind::Select) return;
                                   Data(*this).chosen = row;
                                   CallEvent(OnSelectItem, this);
                                 }))) {
  Lists()[this] = {};
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  Data(*this).columns = headers;
  web_list_columns(web::ElementOf(*this), web::Joined(headers).c_str());
  FitColumns(*this);
}

std::vector<std::string> TListView::Columns() const {
  return Data(*this).columns;
}

void TListView::SetRowCount(int count) {
  TListData& data = Data(*this);
  data.rows.resize(static_cast<std::size_t>(std::max(0, count)));
  data.stressed.resize(data.rows.size());
  if (data.chosen >= count) data.chosen = -1;
  web_list_rows(web::ElementOf(*this), count);
}

int TListView::RowCount() const {
  return static_cast<int>(Data(*this).rows.size());
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  TListData& data = Data(*this);
  std::vector<std::string> shown(data.columns.size());
  for (std::size_t c = 0; c < shown.size() && c < cells.size(); ++c) shown[c] = cells[c];
  data.rows.at(static_cast<std::size_t>(row)) = shown;
  data.stressed.at(static_cast<std::size_t>(row)) = stressed;
  web_list_row(web::ElementOf(*this), row, web::Joined(shown).c_str(), stressed ? 1 : 0);
  if (row + 1 == RowCount()) FitColumns(*this);  // once the last row of a refill is in
}

std::string TListView::Cell(int row, int column) const {
  const TListData& data = Data(*this);
  if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(data.columns.size()))
    return {};
  return data.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

bool TListView::RowStressed(int row) const {
  const TListData& data = Data(*this);
  return row >= 0 && row < RowCount() && data.stressed[static_cast<std::size_t>(row)];
}

int TListView::ItemIndex() const {
  return Data(*this).chosen;
}

void TListView::SetItemIndex(int row) {
  TListData& data = Data(*this);
  data.chosen = row >= 0 && row < RowCount() ? row : -1;
  web_list_choose(web::ElementOf(*this), data.chosen);
}

void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitColumns(*this);
}

void TListView::SetAccessibleName(std::string_view name) {
  web_set_label(web::ElementOf(*this), std::string(name).c_str());
}
