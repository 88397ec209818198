#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "integration/PassLog.h"
#include "widgets/TButton.h"
#include "widgets/TForm.h"
#include "widgets/TLabel.h"
#include "widgets/TListView.h"
#include "widgets/TPaintBox.h"
#include "widgets/TPopupMenu.h"

// The window "Ход вычисления": the passes of the last computation as a table and two plots.
// It reads the record the calculator keeps and follows every later computation.
class TForm2 : public TForm {
 public:
  TForm2(TForm& owner, const TPassLog& passes);

  TLabel* Label1 = nullptr;        // what was computed and how it ended
  TListView* ListView1 = nullptr;  // the passes
  TPaintBox* PaintBox1 = nullptr;  // f and the rectangles of the chosen pass
  TPaintBox* PaintBox2 = nullptr;  // the changes on a logarithmic scale
  TButton* Button1 = nullptr;      // "Копировать"

  void ListView1SelectItem(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);
  void PaintBox2Paint(TObject* Sender);
  void Button1Click(TObject* Sender);  // the table to the clipboard
  // "Копировать" in the table's menu, Ctrl+C: the selected rows (all where none is) to the
  // clipboard, with the summary and the header.
  void CopyRows(TObject* Sender);

  // Shows what the record holds now, if anything changed since the last look.
  void Refresh();
  // The row whose rectangles are drawn, -1 for none.
  int ChosenRow() const { return chosen_; }

 private:
  void ShowChosen();
  // Places the controls for a client area of `client`: see LayOutPasses.
  void LayOut(TSize client);

  std::vector<std::unique_ptr<TPopupMenu>> plotMenus_;  // "Копировать рисунок"
  std::unique_ptr<TPopupMenu> tableMenu_;               // "Копировать"
  TSize client_;
  const TPassLog& passes_;
  TPassRecord record_;
  std::uint64_t version_ = 0;
  int chosen_ = -1;
  bool userChose_ = false;  // the user's row stays chosen until the next computation
};
