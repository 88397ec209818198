/*
 * Shows a table in a report-style list view whose texts can come in several forms, picking the
 * level of detail that fits the width. The given texts live in a TTableState hung on the window as
 * a property, while the control holds just the forms on show. Changes to columns, rows or bounds
 * lead to FitColumns, which measures, chooses a level, rewrites the texts and sets the widths. A
 * row must exist through SetRowCount before SetRow can fill it. Notices come back through
 * ListViewNotice, which reports the user's choices and draws stressed rows in bold.
 */
#include "widgets/TListView.h"

#include <algorithm>
#include <vector>

#include "widgets/Placement.h"
#include "widgets/win32/Win32.h"

namespace {

// Set while the program itself changes the rows or the choice: the user did not choose.
class TQuiet {
 public:
  // The mark is a plain flag on the window, not a count: with two of these alive on one list, the
  // first to end would lift the quiet for both. The control sends its notices during the call that
  // causes them, so a scope around the calls is enough.
  explicit TQuiet(HWND list) : list_(list) {
    SetPropW(list_, kQuietProperty, reinterpret_cast<HANDLE>(1));
  }
  ~TQuiet() { RemovePropW(list_, kQuietProperty); }
  TQuiet(const TQuiet&) = delete;
  TQuiet& operator=(const TQuiet&) = delete;

 private:
  HWND list_;
};

int ColumnCount(HWND list) {
  return static_cast<int>(SendMessageW(ListView_GetHeader(list), HDM_GETITEMCOUNT, 0, 0));
}

// The texts the table was given, in all their forms, and the level of detail shown.
struct TTableState {
  std::vector<TListColumn> columns;
  std::vector<std::vector<TListCell>> rows;
  int level = 0;
  bool updating = false;  // between BeginUpdate and EndUpdate
};

LRESULT CALLBACK TableSubclass(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR /*id*/, DWORD_PTR data) {
  // The window owns its state, which is freed here as the window goes. State must not be called
  // for this list afterwards.
  if (message == WM_NCDESTROY) {
    delete reinterpret_cast<TTableState*>(data);
    RemovePropW(list, kTableProperty);
  }
  // A column left out for want of room stays out: its header's divider cannot be dragged.
  if (message == WM_NOTIFY) {
    // The header is a child of the list view, so its notices arrive here and not at the form.
    // Returning TRUE refuses the drag; a column with a width above 0 can still be resized.
    const auto* notice = reinterpret_cast<const NMHEADERW*>(lParam);
    if ((notice->hdr.code == HDN_BEGINTRACKW || notice->hdr.code == HDN_BEGINTRACKA ||
         notice->hdr.code == HDN_DIVIDERDBLCLICKW || notice->hdr.code == HDN_DIVIDERDBLCLICKA) &&
        ListView_GetColumnWidth(list, notice->iItem) == 0)
      return TRUE;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// Needs the property the constructor sets; there is no null check.
TTableState& State(HWND list) {
  return *static_cast<TTableState*>(GetPropW(list, kTableProperty));
}

// Returns an empty text for a row or column out of range, so a row may hold fewer cells than there
// are columns. The reference points into the state and lasts until those cells change, which is
// why the empty text is static.
const std::string& CellAt(const TTableState& state, int row, int column, int level) {
  static const std::string none;
  if (row < 0 || static_cast<std::size_t>(row) >= state.rows.size()) return none;
  const auto& cells = state.rows[row];
  if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return none;
  return FormAt(cells[column], level);
}

// Every header and cell at `level`.
void ShowLevel(HWND list, const TTableState& state, int level) {
  for (int column = 0; column < static_cast<int>(state.columns.size()); ++column) {
    std::wstring text = Widen(FormAt(state.columns[column].headers, level));
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT;
    header.pszText = text.data();
    ListView_SetColumn(list, column, &header);
    for (int row = 0; row < ListView_GetItemCount(list); ++row) {
      std::wstring cell = Widen(CellAt(state, row, column, level));
      ListView_SetItemText(list, row, column, cell.data());
    }
  }
}

// The width each column wants at each level, its widest text (bold rows in bold) with the
// control's padding; then the level and the widths that fit the room beside a vertical scroll
// bar, which may come with the next rows.
void FitColumns(HWND list) {
  const TTableState& state = State(list);
  // EndUpdate clears the flag and fits once for the whole batch.
  if (state.updating) return;
  auto* font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, font);
  // Selects the face on each call, since headers and plain rows use one font and stressed rows
  // another. The font found at the start is put back before the DC is released.
  const auto extent = [dc](HFONT face, const std::string& text) {
    SelectObject(dc, face);
    const std::wstring wide = Widen(text);
    RECT bounds{0, 0, 0, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &bounds,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return static_cast<int>(bounds.right - bounds.left);
  };
  // Padding grows with the dpi: 16 pixels at 96 dpi, 24 at 144.
  const int padding = MulDiv(16, static_cast<int>(DpiOf(list)), 96);
  const int rows = ListView_GetItemCount(list);
  const int levels = LevelsOf(state.columns, state.rows);
  // Indexed by column, then by level.
  std::vector<std::vector<int>> wanted;
  std::vector<bool> optional;
  for (int column = 0; column < static_cast<int>(state.columns.size()); ++column) {
    optional.push_back(state.columns[column].optional);
    std::vector<int> widths;
    for (int level = 0; level < levels; ++level) {
      int width = extent(font, FormAt(state.columns[column].headers, level));
      for (int row = 0; row < rows; ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        ListView_GetItem(list, &item);
        // A nonzero lParam marks a stressed row, as set by SetRowForms; measured in the plain
        // font, its bold text could be cut.
        width = std::max(width, extent(item.lParam != 0 ? BoldFont(font) : font,
                                       CellAt(state, row, column, level)));
      }
      widths.push_back(width + padding);
    }
    wanted.push_back(std::move(widths));
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  RECT client;
  GetClientRect(list, &client);
  int room = client.right - client.left;
  // With the bar showing, the client width already excludes it. Otherwise its width is set aside:
  // a client 400 wide with a bar of 17 leaves 383, so the columns still fit when the bar appears.
  if ((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) == 0)
    room -= GetSystemMetricsForDpi(SM_CXVSCROLL, DpiOf(list));
  const TColumnFit fit = FitColumnForms(wanted, optional, room, AllColumnsDownTo(state.columns));
  State(list).level = fit.level;
  ShowLevel(list, state, fit.level);
  // A width of 0 hides the column; ColumnShown and the divider check in TableSubclass both go by
  // that.
  for (int column = 0; column < static_cast<int>(fit.widths.size()); ++column)
    ListView_SetColumnWidth(list, column, fit.widths[column]);
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(std::move(name),
               ToHandle(CreateChild(parent, WC_LISTVIEWW,
                                    WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS,
                                    WS_EX_CLIENTEDGE))) {
  HWND list = Hwnd(*this);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  auto* state = new TTableState;
  // Set before any method can run, as they reach the state through this property. The subclass
  // gets the same pointer to free it at the end.
  SetPropW(list, kTableProperty, state);
  SetWindowSubclass(list, TableSubclass, 2, reinterpret_cast<DWORD_PTR>(state));
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  std::vector<TListColumn> columns;
  for (const std::string& header : headers) columns.push_back({{header}});
  SetColumnForms(columns);
}

void TListView::SetColumnForms(const std::vector<TListColumn>& columns) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  // The rows' texts are kept; FitColumns writes them again under the new columns, at once or at
  // EndUpdate.
  State(list).columns = columns;
  while (ColumnCount(list) > 0) ListView_DeleteColumn(list, 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::wstring text = Widen(FormAt(columns[i].headers, 0));
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = text.data();
    column.iSubItem = static_cast<int>(i);
    ListView_InsertColumn(list, static_cast<int>(i), &column);
  }
  FitColumns(list);
}

std::vector<std::string> TListView::Columns() const {
  std::vector<std::string> headers;
  for (const TListColumn& column : State(Hwnd(*this)).columns)
    headers.push_back(FormAt(column.headers, 0));
  return headers;
}

// Worth using when filling many rows, as each SetRow otherwise measures the whole table: 100 rows
// of 3 columns at one level is 303 texts per call, headers included. The pair does not nest; the
// first EndUpdate ends the batch.
void TListView::BeginUpdate() {
  State(Hwnd(*this)).updating = true;
}

void TListView::EndUpdate() {
  State(Hwnd(*this)).updating = false;
  FitColumns(Hwnd(*this));
}

void TListView::SetRowCount(int count) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  // Kept as long as the control's item list, because SetRowForms indexes it by item number. New
  // rows have no cells and are not stressed. Nothing is fitted here; that waits for the next
  // SetRowForms, SetBounds or EndUpdate.
  State(list).rows.resize(static_cast<std::size_t>(std::max(count, 0)));
  while (RowCount() > count) ListView_DeleteItem(list, RowCount() - 1);
  while (RowCount() < count) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = RowCount();
    item.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertItem(list, &item);
  }
}

int TListView::RowCount() const {
  return ListView_GetItemCount(Hwnd(*this));
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  std::vector<TListCell> forms;
  for (const std::string& cell : cells) forms.push_back({cell});
  SetRowForms(row, forms, stressed);
}

void TListView::SetRowForms(int row, const std::vector<TListCell>& cells, bool stressed) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  TTableState& state = State(list);
  if (row < 0 || row >= RowCount()) return;
  state.rows[row] = cells;
  // Goes by the control's columns, so missing cells clear old text and surplus ones are stored but
  // not shown. The level is the one last fitted; FitColumns may change it below.
  for (int column = 0; column < ColumnCount(list); ++column) {
    std::wstring text = Widen(CellAt(state, row, column, state.level));
    ListView_SetItemText(list, row, column, text.data());
  }
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = stressed ? 1 : 0;  // read when the row is drawn
  ListView_SetItem(list, &item);
  FitColumns(list);
}

// The text at level 0, whatever is on show; ShownCell reads the control instead, up to 1023
// characters.
std::string TListView::Cell(int row, int column) const {
  return CellAt(State(Hwnd(*this)), row, column, 0);
}

std::string TListView::ShownCell(int row, int column) const {
  wchar_t text[1024] = {};
  ListView_GetItemText(Hwnd(*this), row, column, text, 1024);
  return Narrow(text);
}

bool TListView::ColumnShown(int column) const {
  return ListView_GetColumnWidth(Hwnd(*this), column) > 0;
}

bool TListView::RowStressed(int row) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return ListView_GetItem(Hwnd(*this), &item) && item.lParam != 0;
}

// Several rows can be selected, and the focused one wins if it is among them. With rows 2 and 5
// selected, focus on 5 gives 5, while focus on an unselected row 7 gives 2. No selection gives -1.
int TListView::ItemIndex() const {
  HWND list = Hwnd(*this);
  const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
  if (focused >= 0 && ListView_GetItemState(list, focused, LVIS_SELECTED) != 0) return focused;
  return ListView_GetNextItem(list, -1, LVNI_SELECTED);
}

std::vector<int> TListView::SelectedRows() const {
  HWND list = Hwnd(*this);
  std::vector<int> rows;
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list, row, LVNI_SELECTED))
    rows.push_back(row);
  return rows;
}

void TListView::SetItemIndex(int row) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  // Index -1 addresses all items, so the old choice is cleared first. A row out of range therefore
  // leaves nothing selected.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (row < 0 || row >= RowCount()) return;
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list, row, FALSE);
}

// The form hears its list views' notices and passes them here.
LRESULT ListViewNotice(TListView& view, const NMHDR& notice) {
  HWND list = Hwnd(view);
  if (notice.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
    const bool chosen = (change.uNewState & LVIS_SELECTED) != 0;
    const bool was = (change.uOldState & LVIS_SELECTED) != 0;
    // Reports a row just when it turns from unselected to selected: moving the choice from row 2
    // to row 5 calls the event for 5, not for the loss of 2. Changes made under TQuiet are passed
    // over.
    if ((change.uChanged & LVIF_STATE) && chosen && !was &&
        GetPropW(list, kQuietProperty) == nullptr)
      CallEvent(view.OnSelectItem, &view);
    return 0;
  }
  if (notice.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(notice));
    // Drawing goes in stages: without this answer the control would not ask about single rows, and
    // the bold branch below would never be reached.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.lItemlParam != 0) {
      SelectObject(draw.nmcd.hdc,
                   BoldFont(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0))));
      // Tells the control that the font in the DC was changed, so it draws the row with it.
      return CDRF_NEWFONT;
    }
  }
  return CDRF_DODEFAULT;
}

// The room for the columns depends on the width, so a resize can change the level shown and which
// columns are left out.
void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitColumns(Hwnd(*this));
}

// The list view's own text is what screen readers read as its name.
void TListView::SetAccessibleName(std::string_view name) {
  SetWindowText(Hwnd(*this), name);
}
