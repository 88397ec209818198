#include "widgets/TListView.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

#include "widgets/Placement.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace {

QTableWidget* Table(const TListView& view) {
  return QtWidget(view);
}

// Each column as wide as its texts, then all of them cut to the room beside a vertical scroll
// bar, which may come with the next rows.
void FitColumns(QTableWidget* table) {
  table->resizeColumnsToContents();
  std::vector<int> wanted;
  for (int column = 0; column < table->columnCount(); ++column)
    wanted.push_back(table->columnWidth(column));
  const int room = table->width() - 2 * table->frameWidth() -
                   table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
  const std::vector<int> widths = FitColumnWidths(wanted, room);
  for (int column = 0; column < table->columnCount(); ++column)
    table->setColumnWidth(column, widths[column]);
}

}  // namespace

TListView::TListView(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QTableWidget(QtWidget(parent)))) {
  QTableWidget* table = Table(*this);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setTabKeyNavigation(false);  // Tab leaves the table, as in every other control
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setHighlightSections(false);
  table->setWordWrap(false);
  QObject::connect(table, &QTableWidget::itemSelectionChanged, table,
                   [this] { CallEvent(OnSelectItem, this); });
}

void TListView::SetColumns(const std::vector<std::string>& headers) {
  QStringList labels;
  for (const std::string& header : headers) labels << ToQString(header);
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  table->setColumnCount(static_cast<int>(labels.size()));
  table->setHorizontalHeaderLabels(labels);
  FitColumns(table);
}

std::vector<std::string> TListView::Columns() const {
  std::vector<std::string> headers;
  const QTableWidget* table = Table(*this);
  for (int column = 0; column < table->columnCount(); ++column)
    headers.push_back(table->horizontalHeaderItem(column)->text().toStdString());
  return headers;
}

void TListView::SetRowCount(int count) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  table->setRowCount(count);
}

int TListView::RowCount() const {
  return Table(*this)->rowCount();
}

void TListView::SetRow(int row, const std::vector<std::string>& cells, bool stressed) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  for (int column = 0; column < table->columnCount(); ++column) {
    const std::string text =
        static_cast<std::size_t>(column) < cells.size() ? cells[column] : std::string();
    QTableWidgetItem* item = table->item(row, column);
    if (item == nullptr) {
      item = new QTableWidgetItem;
      table->setItem(row, column, item);
    }
    item->setText(ToQString(text));
    QFont font = table->font();
    font.setBold(stressed);
    item->setFont(font);
  }
  FitColumns(table);
}

std::string TListView::Cell(int row, int column) const {
  const QTableWidgetItem* item = Table(*this)->item(row, column);
  return item != nullptr ? item->text().toStdString() : std::string();
}

bool TListView::RowStressed(int row) const {
  const QTableWidgetItem* item = Table(*this)->item(row, 0);
  return item != nullptr && item->font().bold();
}

int TListView::ItemIndex() const {
  const QTableWidget* table = Table(*this);
  const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void TListView::SetItemIndex(int row) {
  QTableWidget* table = Table(*this);
  const QSignalBlocker quiet(table);
  if (row < 0 || row >= table->rowCount()) {
    table->clearSelection();
    return;
  }
  table->selectRow(row);
  table->scrollToItem(table->item(row, 0));
}

void TListView::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FitColumns(Table(*this));
}

void TListView::SetAccessibleName(std::string_view name) {
  Table(*this)->setAccessibleName(ToQString(name));
}
