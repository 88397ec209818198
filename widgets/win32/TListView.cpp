#include "widgets/TListView.h"

#include <algorithm>
#include <vector>

#include "widgets/win32/Win32.h"

namespace {

constexpr const wchar_t* kQuiet = L"integral.quiet";    // set while the program changes it
constexpr const wchar_t* kBoldFont = L"integral.bold";  // the stressed rows' font

HWND List(const TListView& view) {
  return Hwnd(view);
}

// Changes made by the program run no OnSelectItem.
class TQuiet {
 public:
  explicit TQuiet(HWND list) : list_(list) { SetPropW(list_, kQuiet, reinterpret_cast<HANDLE>(1)); }
  ~TQuiet() { RemovePropW(list_, kQuiet); }
  TQuiet(const TQuiet&) = delete;
  TQuiet& operator=(const TQuiet&) = delete;

 private:
  HWND list_;
};

// Each column as wide as its widest text, its header's included.
void FitColumns(HWND list) {
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int column = 0; column < columns; ++column) {
    wchar_t text[256] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 256;
    SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
    const int title = static_cast<int>(
        SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE);
    const int cells = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    const int margin = 2 * GetSystemMetrics(SM_CXEDGE) + 12;  // the header's own padding
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, std::max(cells, title + margin));
  }
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(CreateChild(parent, WC_LISTVIEWW,
                                                     LVS_REPORT | LVS_SINGLESEL |
                                                         LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP,
                                                     WS_EX_CLIENTEDGE))) {
  SendMessageW(List(*this), LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  LOGFONTW font{};
  GetObjectW(FormFont(parent), sizeof font, &font);
  font.lfWeight = FW_BOLD;
  SetPropW(List(*this), kBoldFont, CreateFontIndirectW(&font));
}

TListView::~TListView() {
  if (HANDLE bold = RemovePropW(List(*this), kBoldFont)) DeleteObject(bold);
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  HWND list = List(*this);
  const TQuiet quiet(list);
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (std::size_t i = 0; i < headers.size(); ++i) {
    std::wstring text = Widen(headers[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = text.data();
    column.iSubItem = static_cast<int>(i);
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  FitColumns(list);
}

std::vector<std::string> TListView::Columns() const {
  std::vector<std::string> headers;
  HWND header = reinterpret_cast<HWND>(SendMessageW(List(*this), LVM_GETHEADER, 0, 0));
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 256;
    SendMessageW(List(*this), LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    headers.push_back(Narrow(text));
  }
  return headers;
}

void TListView::SetRowCount(int count) {
  HWND list = List(*this);
  const TQuiet quiet(list);
  while (RowCount() > count) SendMessageW(list, LVM_DELETEITEM, RowCount() - 1, 0);
  while (RowCount() < count) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = RowCount();
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

int TListView::RowCount() const {
  return static_cast<int>(SendMessageW(List(*this), LVM_GETITEMCOUNT, 0, 0));
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  HWND list = List(*this);
  const TQuiet quiet(list);
  for (std::size_t column = 0; column < cells.size(); ++column) {
    std::wstring text = Widen(cells[column]);
    LVITEMW item{};
    item.iSubItem = static_cast<int>(column);
    item.pszText = text.data();
    SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  }
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = stressed ? 1 : 0;  // read when the row is drawn
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  FitColumns(list);
}

std::string TListView::Cell(int row, int column) const {
  std::vector<wchar_t> text(1024, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  SendMessageW(List(*this), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return Narrow(text.data());
}

bool TListView::RowStressed(int row) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  return SendMessageW(List(*this), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) &&
         item.lParam != 0;
}

int TListView::ItemIndex() const {
  return static_cast<int>(SendMessageW(List(*this), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void TListView::SetItemIndex(int row) {
  HWND list = List(*this);
  const TQuiet quiet(list);
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  if (row < 0 || row >= RowCount()) return;
  LVITEMW chosen{};
  chosen.state = chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&chosen));
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
}

bool ListViewNotify(TListView& view, const NMHDR& header, LRESULT& result) {
  HWND list = Hwnd(view);
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    const bool chosen = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
    if (chosen && GetPropW(list, kQuiet) == nullptr) CallEvent(view.OnSelectItem, &view);
    result = 0;
    return true;
  }
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
      result = CDRF_NOTIFYITEMDRAW;
      return true;
    }
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw.nmcd.lItemlParam != 0) {
      SelectObject(draw.nmcd.hdc, GetPropW(list, kBoldFont));
      result = CDRF_NEWFONT;
      return true;
    }
    result = CDRF_DODEFAULT;
    return true;
  }
  return false;
}
