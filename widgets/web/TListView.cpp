/*
 * Shows a table on the page, with shorter texts and fewer columns when room is scarce. The full
 * data stays in TListData, found by the view's address; the setters change it first and then send
 * the page what it should show. FitColumns chooses the level of detail by putting each level on
 * the page and measuring it, so it runs at the end of a refill and not for every row. A refill is
 * SetRowCount, then SetRow with the last row last, or any order between BeginUpdate and EndUpdate.
 */
#include "widgets/TListView.h"

#include <algorithm>
#include <map>
#include <vector>

#include "widgets/Placement.h"

#include "widgets/web/Controls.h"
#include "widgets/web/WebForm.h"

namespace {

// The table's texts in every form, kept here too: the page only shows one level of them.
struct TListData {
  std::vector<TListColumn> columns;
  // Each row holds exactly columns.size() cells; the setters pad or cut to keep it so, and Cell()
  // indexes on the strength of it.
  std::vector<std::vector<TListCell>> rows;
  // One flag for each row, resized together with `rows`.
  std::vector<bool> stressed;
  // -1 while no row is chosen.
  int chosen = -1;
  int level = 0;            // the level of detail shown
  std::vector<int> widths;  // as fitted; 0 for a column left out
  // While true, changes are stored but no texts are sent and no columns are fitted.
  bool updating = false;
};

std::map<const TListView*, TListData>& Lists() {
  static std::map<const TListView*, TListData> lists;
  return lists;
}

// Creates an empty entry for a view not seen before. References into a std::map stay valid when
// other views are added.
TListData& Data(const TListView& view) {
  return Lists()[&view];
}

// Shows every header and cell at `level`, the fullest text to readers where it is shorter.
void ShowLevel(const TListView& view, int level) {
  const TListData& data = Data(view);
  std::vector<std::string> headers;
  for (const TListColumn& column : data.columns) headers.push_back(FormAt(column.headers, level));
  web_list_columns(web::ElementOf(view), web::Joined(headers).c_str());
  web_list_rows(web::ElementOf(view), static_cast<int>(data.rows.size()));
  for (std::size_t row = 0; row < data.rows.size(); ++row) {
    std::vector<std::string> shown, fulls;
    for (std::size_t c = 0; c < data.columns.size(); ++c) {
      const TListCell& cell = c < data.rows[row].size() ? data.rows[row][c] : TListCell{};
      shown.push_back(FormAt(cell, level));
      // The full text goes along only where it differs. If this level shows "Jan" for "January",
      // `fulls` gets "January"; at level 0 the two are equal and it gets an empty string.
      fulls.push_back(shown.back() != FormAt(cell, 0) ? FormAt(cell, 0) : std::string());
    }
    web_list_row(web::ElementOf(view), static_cast<int>(row), web::Joined(shown).c_str(),
                 web::Joined(fulls).c_str(), data.stressed[row] ? 1 : 0);
  }
  // Chosen again last, after the rows have been sent anew.
  web_list_choose(web::ElementOf(view), data.chosen);
}

// The widths every column wants at each level of detail, then the level and the widths that
// fit the room beside a vertical scroll bar: the rule every backend follows.
void FitColumns(const TListView& view) {
  TListData& data = Data(view);
  if (data.updating || data.columns.empty()) return;
  const int levels = LevelsOf(data.columns, data.rows);
  std::vector<bool> optional;
  for (const TListColumn& column : data.columns) optional.push_back(column.optional);
  const int count = static_cast<int>(data.columns.size());
  std::vector<std::vector<int>> wanted(data.columns.size());
  // One slot more than there are columns, for the room: with 3 columns, slots 0 to 2 take the
  // widths and slot 3 the room.
  std::vector<int> measured(data.columns.size() + 1);
  int room = 0;
  for (int level = 0; level < levels; ++level) {
    // The page can measure only what it shows, so every level is put on it in turn.
    ShowLevel(view, level);
    // Any answer but the column count means no usable measurement; the stored level and widths
    // then stay as they were.
    if (web_list_wanted(web::ElementOf(view), measured.data(), count + 1) != count) return;
    // Builds wanted[column][level], the levels in rising order.
    for (int c = 0; c < count; ++c) wanted[static_cast<std::size_t>(c)].push_back(measured[c]);
    room = measured[static_cast<std::size_t>(count)];
  }
  const TColumnFit fit = FitColumnForms(wanted, optional, room, AllColumnsDownTo(data.columns));
  data.level = fit.level;
  data.widths = fit.widths;
  // The loop left the last level on the page, so the chosen one is sent again before its widths
  // are set.
  ShowLevel(view, fit.level);
  web_list_widths(web::ElementOf(view), fit.widths.data(), count);
}

std::vector<TListCell> SingleForms(const std::vector<std::string>& texts) {
  std::vector<TListCell> cells;
  for (const std::string& text : texts) cells.push_back({text});
  return cells;
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::List, name,
                                 web::ListenFor(parent, [this](web::TEventKind kind, int row) {
                                   if (kind != web::TEventKind::Select) return;
                                   // Stored before the event is raised, so that a handler calling
                                   // ItemIndex() gets the new row.
                                   Data(*this).chosen = row;
                                   CallEvent(OnSelectItem, this);
                                 }))) {
  // Starts from an empty entry even if an earlier view had the same address.
  Lists()[this] = {};
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  std::vector<TListColumn> columns;
  for (const std::string& header : headers) columns.push_back({{header}});
  SetColumnForms(columns);
}

void TListView::SetColumnForms(const std::vector<TListColumn>& columns) {
  TListData& data = Data(*this);
  data.columns = columns;
  // Rows already filled keep their leading cells: going from 3 columns to 2 drops the third cell,
  // going to 4 adds an empty one.
  for (auto& row : data.rows) row.resize(columns.size());
  FitColumns(*this);
}

std::vector<std::string> TListView::Columns() const {
  std::vector<std::string> headers;
  for (const TListColumn& column : Data(*this).columns)
    headers.push_back(FormAt(column.headers, 0));
  return headers;
}

// Sets a flag and counts nothing: after nested calls the first EndUpdate() already ends the
// update.
void TListView::BeginUpdate() {
  Data(*this).updating = true;
}

void TListView::EndUpdate() {
  Data(*this).updating = false;
  FitColumns(*this);
}

// Keeps the rows that remain and adds empty ones. The columns are not fitted here; that waits for
// the last row or EndUpdate().
void TListView::SetRowCount(int count) {
  TListData& data = Data(*this);
  data.rows.resize(static_cast<std::size_t>(std::max(0, count)),
                   std::vector<TListCell>(data.columns.size()));
  data.stressed.resize(data.rows.size());
  // With row 4 chosen, a count of 4 leaves rows 0 to 3, so the choice is dropped.
  if (data.chosen >= count) data.chosen = -1;
  web_list_rows(web::ElementOf(*this), count);
}

int TListView::RowCount() const {
  return static_cast<int>(Data(*this).rows.size());
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  SetRowForms(row, SingleForms(cells), stressed);
}

void TListView::SetRowForms(int row, const std::vector<TListCell>& cells, bool stressed) {
  TListData& data = Data(*this);
  std::vector<TListCell> kept(data.columns.size());
  // Missing cells stay empty and surplus ones are ignored.
  for (std::size_t c = 0; c < kept.size() && c < cells.size(); ++c) kept[c] = cells[c];
  // at() rejects a row outside the table; a negative one becomes a huge index and is rejected too.
  data.rows.at(static_cast<std::size_t>(row)) = kept;
  data.stressed.at(static_cast<std::size_t>(row)) = stressed;
  if (data.updating) return;
  // Of 10 rows, only row 9 triggers the fit. The others are sent at the level already in use,
  // which spares measuring the whole table for each.
  if (row + 1 == RowCount()) {
    FitColumns(*this);  // once the last row of a refill is in
  } else {
    std::vector<std::string> shown, fulls;
    for (const TListCell& cell : kept) {
      shown.push_back(FormAt(cell, data.level));
      fulls.push_back(shown.back() != FormAt(cell, 0) ? FormAt(cell, 0) : std::string());
    }
    web_list_row(web::ElementOf(*this), row, web::Joined(shown).c_str(), web::Joined(fulls).c_str(),
                 stressed ? 1 : 0);
  }
}

// Gives the fullest text whatever level the page shows; ShownCell() gives the text at the current
// level. Both return an empty string outside the table.
std::string TListView::Cell(int row, int column) const {
  const TListData& data = Data(*this);
  if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(data.columns.size()))
    return {};
  return FormAt(data.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], 0);
}

std::string TListView::ShownCell(int row, int column) const {
  const TListData& data = Data(*this);
  if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(data.columns.size()))
    return {};
  if (!ColumnShown(column)) return {};
  return FormAt(data.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
                data.level);
}

bool TListView::ColumnShown(int column) const {
  const TListData& data = Data(*this);
  // Before the first fit `widths` is empty, and a column it does not cover counts as shown. After
  // a fit, a width of 0 means left out.
  return column >= 0 && (static_cast<std::size_t>(column) >= data.widths.size() ||
                         data.widths[static_cast<std::size_t>(column)] > 0);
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
  // With 3 rows, both 3 and -1 clear the choice.
  data.chosen = row >= 0 && row < RowCount() ? row : -1;
  web_list_choose(web::ElementOf(*this), data.chosen);
}

// One row is chosen at a time on the page: the rows selected are that one.
std::vector<int> TListView::SelectedRows() const {
  const int row = ItemIndex();
  return row >= 0 ? std::vector<int>{row} : std::vector<int>{};
}

void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // A new size changes the room, so level and widths are chosen afresh.
  FitColumns(*this);
}

void TListView::SetAccessibleName(std::string_view name) {
  web_set_label(web::ElementOf(*this), std::string(name).c_str());
}
