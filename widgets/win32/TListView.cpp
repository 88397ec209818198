#include "widgets/TListView.h"

#include <algorithm>
#include <vector>

#include "widgets/Placement.h"
#include "widgets/win32/Win32.h"

namespace {

// Set while the program itself changes the rows or the choice: the user did not choose.
class TQuiet {
 public:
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

std::string ColumnText(HWND list, int column) {
  wchar_t text[1024] = {};
  LVCOLUMNW header{};
  header.mask = LVCF_TEXT;
  header.pszText = text;
  header.cchTextMax = 1024;
  ListView_GetColumn(list, column, &header);
  return Narrow(text);
}

// Each column as wide as its widest text, header included, bold rows in bold, then all of them
// cut to the room beside a vertical scroll bar, which may come with the next rows.
void FitColumns(HWND list) {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  const int padding = MulDiv(16, static_cast<int>(DpiOf(list)), 96);
  const int rows = ListView_GetItemCount(list);
  std::vector<int> wanted;
  for (int column = 0; column < ColumnCount(list); ++column) {
    int width = TextExtent(font, ColumnText(list, column)).cx;
    for (int row = 0; row < rows; ++row) {
      wchar_t text[1024] = {};
      LVITEMW item{};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      ListView_GetItem(list, &item);
      ListView_GetItemText(list, row, column, text, 1024);
      width = std::max<int>(width,
                            TextExtent(item.lParam != 0 ? BoldFont(font) : font, Narrow(text)).cx);
    }
    wanted.push_back(width + padding);
  }
  RECT client;
  GetClientRect(list, &client);
  int room = client.right - client.left;
  if ((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) == 0)
    room -= GetSystemMetricsForDpi(SM_CXVSCROLL, DpiOf(list));
  const std::vector<int> widths = FitColumnWidths(wanted, room);
  for (int column = 0; column < static_cast<int>(widths.size()); ++column)
    ListView_SetColumnWidth(list, column, widths[column]);
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(CreateChild(parent, WC_LISTVIEWW,
                                                     WS_TABSTOP | WS_GROUP | LVS_REPORT |
                                                         LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                                     WS_EX_CLIENTEDGE))) {
  ListView_SetExtendedListViewStyle(Hwnd(*this), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  while (ColumnCount(list) > 0) ListView_DeleteColumn(list, 0);
  for (std::size_t i = 0; i < headers.size(); ++i) {
    std::wstring text = Widen(headers[i]);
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
  HWND list = Hwnd(*this);
  for (int i = 0; i < ColumnCount(list); ++i) headers.push_back(ColumnText(list, i));
  return headers;
}

void TListView::SetRowCount(int count) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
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
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
  for (int column = 0; column < ColumnCount(list); ++column) {
    std::wstring text =
        static_cast<std::size_t>(column) < cells.size() ? Widen(cells[column]) : std::wstring();
    ListView_SetItemText(list, row, column, text.data());
  }
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = stressed ? 1 : 0;  // read when the row is drawn
  ListView_SetItem(list, &item);
  FitColumns(list);
}

std::string TListView::Cell(int row, int column) const {
  wchar_t text[1024] = {};
  ListView_GetItemText(Hwnd(*this), row, column, text, 1024);
  return Narrow(text);
}

bool TListView::RowStressed(int row) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return ListView_GetItem(Hwnd(*this), &item) && item.lParam != 0;
}

int TListView::ItemIndex() const {
  return ListView_GetNextItem(Hwnd(*this), -1, LVNI_SELECTED);
}

void TListView::SetItemIndex(int row) {
  HWND list = Hwnd(*this);
  const TQuiet quiet(list);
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
    if ((change.uChanged & LVIF_STATE) && chosen && !was &&
        GetPropW(list, kQuietProperty) == nullptr)
      CallEvent(view.OnSelectItem, &view);
    return 0;
  }
  if (notice.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(notice));
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.lItemlParam != 0) {
      SelectObject(draw.nmcd.hdc,
                   BoldFont(reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0))));
      return CDRF_NEWFONT;
    }
  }
  return CDRF_DODEFAULT;
}

void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitColumns(Hwnd(*this));
}

// The list view's own text is what screen readers read as its name.
void TListView::SetAccessibleName(std::string_view name) {
  SetWindowText(Hwnd(*this), name);
}
