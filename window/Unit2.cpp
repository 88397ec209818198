/*
 * Shows the recorded passes as a table, two plots and a summary, all drawn from one private copy
 * of the record. Refresh takes that copy when the log's version has moved, refills the table and
 * settles which row is chosen; ShowChosen then renews the plots. Painting and copying read the
 * same copy and not the log, so they agree with the table while a computation goes on.
 */
#include "window/Unit2.h"

#include "widgets/Clipboard.h"
#include "widgets/FormatSettings.h"
#include "window/PassLayout.h"
#include "window/PassPlots.h"
#include "window/PassTable.h"
#include "window/Unit2Layout.h"

// The log is held by reference and must outlive the window. TForm1 declares Passes before form2_,
// so the window is destroyed first.
TForm2::TForm2(TForm& owner, const TPassLog& passes) : TForm(owner), passes_(passes) {
  RegisterField("Label1", Label1);
  RegisterField("ListView1", ListView1);
  RegisterField("PaintBox1", PaintBox1);
  RegisterField("PaintBox2", PaintBox2);
  RegisterField("Button1", Button1);
  RegisterHandler("ListView1SelectItem", &TForm2::ListView1SelectItem);
  RegisterHandler("PaintBox1Paint", &TForm2::PaintBox1Paint);
  RegisterHandler("PaintBox2Paint", &TForm2::PaintBox2Paint);
  RegisterHandler("Button1Click", &TForm2::Button1Click);
  // Names are registered before this call because the layout refers to controls and handlers by
  // name; the control pointers are used only after it.
  LoadLayout(kUnit2Layout);
  SetMinimumClientSize(LeastPassesSize(Scale()));
  SetClosesOnEscape(true);
  OnResize = [this](TSize client) { LayOut(client); };
  ListView1->SetColumnForms(PassTableColumns());
  ListView1->SetAccessibleName("Проходы");
  Label1->SetWordWrap(true);
  tableMenu_ = std::make_unique<TPopupMenu>(*this);
  tableMenu_->Add("Копировать", "Ctrl+C", [this](TObject* sender) { CopyRows(sender); });
  tableMenu_->AttachTo(*ListView1);
  // Each plot's menu copies it as drawn, for a report.
  for (TPaintBox* box : {PaintBox1, PaintBox2}) {
    auto menu = std::make_unique<TPopupMenu>(*this);
    // `box` is captured by value, since the loop variable is gone when the menu is used.
    menu->Add("Копировать рисунок", "", [box](TObject*) { box->CopyPicture(); });
    menu->AttachTo(*box);
    plotMenus_.push_back(std::move(menu));
  }
  PaintBox1->SetAccessibleName("Прямоугольники прохода");
  PaintBox2->SetAccessibleName("Изменение сумм по проходам");
  version_ = passes_.Version() + 1;  // shows the record as it is at the first look
  Refresh();
}

void TForm2::LayOut(TSize client) {
  // Kept so that Refresh can lay out again when the summary changes without a resize.
  client_ = client;
  // The summary wraps to the window's width and takes the height it then needs.
  const int statusWidth = LayOutPasses(client, Scale()).status.width;
  const TPassLayout layout = LayOutPasses(client, Scale(), Label1->HeightForWidth(statusWidth));
  const auto place = [](TControl& control, const TRect& r) {
    control.SetBounds(r.left, r.top, r.width, r.height);
  };
  place(*Label1, layout.status);
  place(*ListView1, layout.table);
  place(*PaintBox1, layout.rectangles);
  place(*PaintBox2, layout.changes);
  place(*Button1, layout.copy);
}

void TForm2::Refresh() {
  // Read before the snapshot: a pass recorded between the two calls leaves version_ behind, and
  // the next look fetches again. In the other order that pass could be taken for seen.
  const std::uint64_t version = passes_.Version();
  if (version == version_) return;
  version_ = version;
  TPassRecord record = passes_.Snapshot();
  // Compared while record_ still holds the former run.
  if (record.run != record_.run) userChose_ = false;
  record_ = std::move(record);

  const std::string separator = DecimalSeparator();
  const int rows = static_cast<int>(record_.rows.size());
  ListView1->BeginUpdate();
  ListView1->SetRowCount(rows);
  for (int row = 0; row < rows; ++row)
    ListView1->SetRowForms(row, PassTableCellForms(record_, row, separator),
                           row == record_.MarkedRow());
  ListView1->EndUpdate();
  // Until the user picks a pass, the latest one is shown: the passes appear as they run.
  if (!userChose_ || chosen_ >= rows) chosen_ = rows - 1;
  // chosen_ is set first, so a selection event raised by this call finds its row already chosen
  // and does not count as the user's pick.
  ListView1->SetItemIndex(chosen_);
  const std::string summary = PassesSummary(record_, separator);
  if (summary != Label1->Caption()) {
    Label1->SetCaption(summary);
    if (client_.width > 0) LayOut(client_);  // the summary may take more lines, or fewer
  }
  // Needed even when the row is the same, as the record behind the plots is new.
  ShowChosen();
}

void TForm2::ShowChosen() {
  const std::string separator = DecimalSeparator();
  PaintBox1->SetAccessibleDescription(RectanglesDescription(record_, chosen_, separator));
  PaintBox2->SetAccessibleDescription(ConvergenceDescription(record_, chosen_, separator));
  // Invalidate asks for a repaint; the paint handlers then read record_ and chosen_ afresh.
  PaintBox1->Invalidate();
  PaintBox2->Invalidate();
}

void TForm2::ListView1SelectItem(TObject* /*Sender*/) {
  const int row = ListView1->ItemIndex();
  // Losing the selection leaves the last chosen pass in the plots.
  if (row < 0 || row == chosen_) return;
  chosen_ = row;
  userChose_ = true;
  ShowChosen();
}

void TForm2::PaintBox1Paint(TObject* /*Sender*/) {
  DrawRectangles(*PaintBox1->Canvas(), record_, chosen_, DecimalSeparator());
}

void TForm2::PaintBox2Paint(TObject* /*Sender*/) {
  DrawConvergence(*PaintBox2->Canvas(), record_, chosen_);
}

void TForm2::Button1Click(TObject* /*Sender*/) {
  SetClipboardText(PassTableText(record_, DecimalSeparator()));
}

void TForm2::CopyRows(TObject* /*Sender*/) {
  // With nothing selected the list is empty, which PassTableText reads as every row.
  SetClipboardText(PassTableText(record_, DecimalSeparator(), ListView1->SelectedRows()));
}
