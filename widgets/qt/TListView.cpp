/*
 * Shows a table whose cells and headers hold several wordings each, and picks one level of detail
 * for the whole table so that its columns fit the width. The wordings are kept in item data; an
 * item's text is just the one on display. Setting columns, row contents or bounds ends in
 * FitColumns, which measures every level and applies the chosen one, except between BeginUpdate
 * and EndUpdate. The methods that change the table block its signals meanwhile, so OnSelectItem
 * answers to the user's selection and not to theirs.
 */
#include "widgets/TListView.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "widgets/Placement.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace {

// On each item and header item: its texts, the fullest first.
constexpr int kFormsRole = Qt::UserRole;
// On a header item: the column may be left out, and the level down to which it is kept.
constexpr int kOptionalRole = Qt::UserRole + 1;
constexpr int kKeptToRole = Qt::UserRole + 2;
// On the table: true while rows change in a batch (BeginUpdate).
constexpr const char* kUpdating = "widgets.updating";

QTableWidget* Table(const TListView& view) {
  return QtWidget(view);
}

// An item without stored forms counts as having one, its text. A missing item gives an empty list,
// on which front() must not be called.
QStringList Forms(const QTableWidgetItem* item) {
  if (item == nullptr) return {};
  QStringList forms = item->data(kFormsRole).toStringList();
  if (forms.isEmpty()) forms << item->text();
  return forms;
}

// The result is never empty: no texts give one empty form, so front() and the last index exist for
// whatever is stored.
QStringList ToForms(const std::vector<std::string>& texts) {
  QStringList forms;
  for (const std::string& text : texts) forms << ToQString(text);
  if (forms.isEmpty()) forms << QString();
  return forms;
}

// Shows every cell and header at `level` (a shorter list its last); the fullest text goes to
// screen readers and, where it is not shown, into the tooltip.
void ShowLevel(QTableWidget* table, int level) {
  const auto show = [level](QTableWidgetItem* item) {
    if (item == nullptr) return;
    const QStringList forms = Forms(item);
    // With two forms, level 0 shows index 0, and levels 1 and 2 both show index 1.
    const QString shown = forms[std::min<qsizetype>(level, forms.size() - 1)];
    if (item->text() != shown) item->setText(shown);
    item->setData(Qt::AccessibleTextRole, forms.front());
    item->setToolTip(shown == forms.front() ? QString() : forms.front());
  };
  for (int column = 0; column < table->columnCount(); ++column) {
    show(table->horizontalHeaderItem(column));
    for (int row = 0; row < table->rowCount(); ++row) show(table->item(row, column));
  }
}

// The widths every column wants at each level of detail, then the level and the widths that
// fit the room beside a vertical scroll bar, which may come with the next rows.
void FitColumns(QTableWidget* table) {
  if (table->property(kUpdating).toBool()) return;
  // Only the table's own signals are held back; its model still tells the view to repaint.
  const QSignalBlocker quiet(table);
  // Becomes the length of the longest list of forms in the table. It starts at 1, so a table with
  // headers alone is measured too.
  int levels = 1;
  std::vector<bool> optional;
  std::vector<TListColumn> columns;
  for (int column = 0; column < table->columnCount(); ++column) {
    const QTableWidgetItem* header = table->horizontalHeaderItem(column);
    optional.push_back(header != nullptr && header->data(kOptionalRole).toBool());
    columns.push_back(
        {{}, optional.back(), header != nullptr ? header->data(kKeptToRole).toInt() : 0});
    levels = std::max<int>(levels, static_cast<int>(Forms(header).size()));
    for (int row = 0; row < table->rowCount(); ++row)
      levels = std::max<int>(levels, static_cast<int>(Forms(table->item(row, column)).size()));
  }
  std::vector<std::vector<int>> wanted(table->columnCount());
  // A hidden column reports width 0, so those left out by the last fit must be shown again before
  // measuring.
  for (int column = 0; column < table->columnCount(); ++column)
    table->setColumnHidden(column, false);
  // Qt measures the text an item holds, so each level is put on display in turn. Afterwards
  // wanted[column][level] holds the widths: two columns and three levels give two lists of three.
  for (int level = 0; level < levels; ++level) {
    ShowLevel(table, level);
    table->resizeColumnsToContents();
    for (int column = 0; column < table->columnCount(); ++column)
      wanted[column].push_back(table->columnWidth(column));
  }
  // A table 400 wide with a frame of 1 and a scroll bar of 16 has 400 - 2 - 16 = 382 left for its
  // columns.
  const int room = table->width() - 2 * table->frameWidth() -
                   table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
  const TColumnFit fit = FitColumnForms(wanted, optional, room, AllColumnsDownTo(columns));
  // The measuring loop left the last level on display, so the chosen one has to be set again.
  ShowLevel(table, fit.level);
  for (int column = 0; column < table->columnCount(); ++column) {
    // A fitted width of 0 means that the column is left out.
    table->setColumnHidden(column, fit.widths[column] == 0);
    if (fit.widths[column] > 0) table->setColumnWidth(column, fit.widths[column]);
  }
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QTableWidget(QtWidget(parent)))) {
  QTableWidget* table = Table(*this);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setTabKeyNavigation(false);  // Tab leaves the table, as in every other control
  table->verticalHeader()->hide();
  // Though hidden, this header still governs the row heights, which follow the contents.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setHighlightSections(false);
  table->setWordWrap(false);
  table->setTextElideMode(Qt::ElideRight);
  QObject::connect(table, &QTableWidget::itemSelectionChanged, table,
                   [this] { CallEvent(OnSelectItem, this); });
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  std::vector<TListColumn> columns;
  // Each header becomes the only form of its column, so it reads the same at every level.
  for (const std::string& header : headers) columns.push_back({{header}});
  SetColumnForms(columns);
}

void TListView::SetColumnForms(const std::vector<TListColumn>& columns) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  table->setColumnCount(static_cast<int>(columns.size()));
  for (int column = 0; column < table->columnCount(); ++column) {
    auto* item = new QTableWidgetItem;
    const QStringList forms = ToForms(columns[column].headers);
    item->setText(forms.front());
    item->setData(kFormsRole, forms);
    item->setData(kOptionalRole, columns[column].optional);
    item->setData(kKeptToRole, columns[column].keptTo);
    // The table takes ownership of the item and deletes the header it replaces.
    table->setHorizontalHeaderItem(column, item);
  }
  FitColumns(table);
}

// Gives the fullest headers, those of hidden columns included, whatever level is on display.
std::vector<std::string> TListView::Columns() const {
  std::vector<std::string> headers;
  const QTableWidget* table = Table(*this);
  for (int column = 0; column < table->columnCount(); ++column)
    headers.push_back(Forms(table->horizontalHeaderItem(column)).front().toStdString());
  return headers;
}

// The flag is not a counter: in nested batches the first EndUpdate already ends the update.
void TListView::BeginUpdate() {
  Table(*this)->setProperty(kUpdating, true);
}

// The one fit here stands for all those skipped: filling 100 rows in a batch measures the table
// once instead of 100 times.
void TListView::EndUpdate() {
  Table(*this)->setProperty(kUpdating, false);
  FitColumns(Table(*this));
}

// New rows hold no items until SetRow or SetRowForms fills them; Cell gives an empty string for
// them. The columns are not fitted again here.
void TListView::SetRowCount(int count) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  table->setRowCount(count);
}

int TListView::RowCount() const {
  return Table(*this)->rowCount();
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  std::vector<TListCell> forms;
  for (const std::string& cell : cells) forms.push_back({cell});
  SetRowForms(row, forms, stressed);
}

// The row must exist already, as this makes items but no rows. Two cells in a table of three
// columns leave the third blank; cells beyond the last column are ignored.
void TListView::SetRowForms(int row, const std::vector<TListCell>& cells, bool stressed) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  for (int column = 0; column < table->columnCount(); ++column) {
    const QStringList forms = static_cast<std::size_t>(column) < cells.size()
                                  ? ToForms(cells[column])
                                  : QStringList{QString()};
    // An item already there is reused, which leaves the selection alone.
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
      item = new QTableWidgetItem;
      table->setItem(row, column, item);
    }
    // The fullest form stands in until FitColumns picks the level, which during a batch happens in
    // EndUpdate.
    item->setText(forms.front());
    item->setData(kFormsRole, forms);
    QFont font = table->font();
    font.setBold(stressed);
    item->setFont(font);
  }
  FitColumns(table);
}

// The fullest form, even while a shorter one is on display; ShownCell gives the one on display.
std::string TListView::Cell(int row, int column) const {
  const QTableWidgetItem* item = Table(*this)->item(row, column);
  return item != nullptr ? Forms(item).front().toStdString() : std::string();
}

std::string TListView::ShownCell(int row, int column) const {
  const QTableWidgetItem* item = Table(*this)->item(row, column);
  return item != nullptr ? item->text().toStdString() : std::string();
}

bool TListView::ColumnShown(int column) const {
  return !Table(*this)->isColumnHidden(column);
}

// Column 0 speaks for the row, since SetRowForms gives all its cells the same weight.
bool TListView::RowStressed(int row) const {
  const QTableWidgetItem* item = Table(*this)->item(row, 0);
  return item != nullptr && item->font().bold();
}

// The current row counts only while it is selected. With rows 2 and 5 selected, a current row 5
// gives 5, a current row 7 gives 2, the topmost; with no selection the result is -1.
int TListView::ItemIndex() const {
  const QTableWidget* table = Table(*this);
  const QItemSelectionModel* selection = table->selectionModel();
  const int current = table->currentRow();
  if (current >= 0 && selection->isRowSelected(current, {})) return current;
  const std::vector<int> rows = SelectedRows();
  return rows.empty() ? -1 : rows.front();
}

std::vector<int> TListView::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : Table(*this)->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // Qt lists the rows in no promised order; ItemIndex relies on the first being the smallest.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TListView::SetItemIndex(int row) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  // Any row outside the table, such as -1, clears the selection. The current cell stays, but
  // ItemIndex gives -1 as its row is no longer selected.
  if (row < 0 || row >= table->rowCount()) {
    table->clearSelection();
    return;
  }
  // The whole row is selected, as by a click, because ItemIndex accepts the current row only when
  // all of it is.
  table->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table->scrollToItem(table->item(row, 0));
}

void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  // The room for the columns follows from the table's width, so a new size may call for another
  // level.
  FitColumns(Table(*this));
}

void TListView::SetAccessibleName(std::string_view name) {
  Table(*this)->setAccessibleName(ToQString(name));
}
