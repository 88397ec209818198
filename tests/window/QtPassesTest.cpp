// The window of the passes, used as a person would: compute, open it from a context menu or
// its shortcut, pick a pass, copy the table.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "support/GuiTest.h"
#include "support/RecordingCanvas.h"
#include "support/SlowComputations.h"
#include "widgets/Clipboard.h"
#include "widgets/FormatSettings.h"
#include "widgets/TApplication.h"
#include "widgets/qt/QtCanvas.h"
#include "widgets/qt/QtHandles.h"
#include "window/PassPlots.h"
#include "window/PassTable.h"
#include "window/Unit1.h"
#include "window/Unit2.h"

namespace {

// The summary's last line, after every run: which sum ran.
constexpr const char* kSumNote =
    "\nS_k - левые прямоугольники при любом методе: 2^k - 1 слагаемых шириной h = (b - a)/2^k, "
    "последний отрезок не входит; T_k - трапеции на том же разбиении.";

class PassesWindow : public testing::Test {
 protected:
  PassesWindow() : form(std::make_unique<TForm1>()) {
    SetDecimalSeparator(".");
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form)));
  }
  ~PassesWindow() override { ReadFormatSettings(); }

  void Compute(const char* lower, const char* upper, const char* accuracy, int integrand) {
    for (TEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) edit->Clear();
    QTest::keyClicks(QtWidget(*form->Edit1), lower);
    QTest::keyClicks(QtWidget(*form->Edit2), upper);
    QTest::keyClicks(QtWidget(*form->Edit3), accuracy);
    QTest::mouseClick(QtItemButton(*form->RadioGroup1, integrand), Qt::LeftButton);
    QTest::mouseClick(QtItemButton(*form->RadioGroup2, 0), Qt::LeftButton);
    QTest::mouseClick(QtWidget(*form->Button1), Qt::LeftButton);
  }

  // Right-clicks `widget` and returns the menu that pops up.
  static QMenu* ContextMenu(QWidget* widget) {
    // A scrolling view takes the click in its viewport, as from the mouse.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "no context menu";
    return menu;
  }

  TForm2* OpenFromTheResultField() {
    QMenu* menu = ContextMenu(QtWidget(*form->Edit4));
    if (menu == nullptr) return nullptr;
    QAction* last = menu->actions().back();
    EXPECT_EQ(last->text().toStdString(), "Ход вычисления…");
    menu->close();
    last->trigger();
    TForm2* passes = form->PassesForm();
    EXPECT_NE(passes, nullptr);
    if (passes != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*passes)));
    }
    return passes;
  }

  static std::vector<std::string> Row(TForm2& passes, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 9; ++column) cells.push_back(passes.ListView1->Cell(row, column));
    return cells;
  }

  DialogLog log;
  std::unique_ptr<TForm1> form;
};

TEST_F(PassesWindow, ShowsThePassesPicksOneAndCopiesTheTable) {
  Compute("1", "2", "0.01", 0);
  ASSERT_EQ(form->Edit4->Text(), "1.490250");
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  EXPECT_EQ(passes->Caption(), "Ход вычисления");
  EXPECT_TRUE(passes->Visible());

  // A real table with column headers, one row a pass, the last marked.
  TListView& table = *passes->ListView1;
  EXPECT_EQ(QAccessible::queryAccessibleInterface(QtWidget(table))->role(), QAccessible::Table);
  EXPECT_EQ(table.Columns(), PassTableHeader());
  const char* sums[] = {"0.5",          "0.9375",         "1.203125",         "1.34765625",
                        "1.4228515625", "1.461181640625", "1.48052978515625", "1.4902496337890625"};
  ASSERT_EQ(table.RowCount(), 8);
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(table.Cell(row, 3), sums[row]) << row;
    EXPECT_EQ(table.RowStressed(row), row == 7) << row;
    EXPECT_EQ(table.Cell(row, 8), row == 7 ? "результат" : "") << row;
  }
  EXPECT_EQ(Row(*passes, 2), (std::vector<std::string>{"3", "0.125", "7", "1.203125", "0.265625",
                                                       "-0.296875", "1.5", "0", ""}));
  EXPECT_EQ(passes->Label1->Caption(),
            "f(x)=x от 1 до 2, точность 0.01:\nна проходе 8 изменение меньше точности,\nрезультат "
            "1.4902496337890625.\nинтеграл I = 1.5, ошибка S_8 - I = "
            "-0.0097503662109375." +
                std::string(kSumNote));
  EXPECT_EQ(passes->ChosenRow(), 7);

  // Picking pass 3 with the mouse draws its rectangles and says so to screen readers.
  QTableWidget* view = QtWidget(table);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualItemRect(view->item(2, 0)).center());
  EXPECT_EQ(passes->ChosenRow(), 2);
  EXPECT_EQ(table.ItemIndex(), 2);
  EXPECT_NE(passes->PaintBox1->AccessibleDescription().find("прямоугольники прохода 3: 7"),
            std::string::npos)
      << passes->PaintBox1->AccessibleDescription();
  EXPECT_NE(passes->PaintBox2->AccessibleDescription().find("выбран проход 3"), std::string::npos);
  SaveScreenshot(QtWidget(*passes), "passes-window");

  QTest::mouseClick(QtWidget(*passes->Button1), Qt::LeftButton);
  EXPECT_EQ(ClipboardText(), PassTableText(form->Passes.Snapshot(), "."));
  // Each plot's menu copies it, as drawn, as a picture.
  for (TPaintBox* box : {passes->PaintBox1, passes->PaintBox2}) {
    QMenu* plotMenu = ContextMenu(QtWidget(*box));
    ASSERT_NE(plotMenu, nullptr);
    ASSERT_EQ(plotMenu->actions().size(), 1);
    QAction* copy = plotMenu->actions()[0];
    EXPECT_EQ(copy->text().toStdString(), "Копировать рисунок");
    plotMenu->close();
    copy->trigger();
    const QSize size = QtWidget(*box)->size();
    EXPECT_EQ(ClipboardPictureSize(), (TSize{size.width(), size.height()}));
  }
  QTest::mouseClick(QtWidget(*passes->Button1), Qt::LeftButton);
  EXPECT_EQ(ClipboardText().substr(0, ClipboardText().find('\n')),
            "f(x)=x от 1 до 2, точность 0.01:");
  EXPECT_TRUE(log.dialogs.empty());
}

// The table's own menu copies the rows selected, after the summary and the header; so does
// Ctrl+C; "Копировать" copies every row.
TEST_F(PassesWindow, TheTablesMenuAndCtrlCCopyTheSelectedRows) {
  Compute("1", "2", "0.01", 0);
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  QTableWidget* view = QtWidget(*passes->ListView1);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualItemRect(view->item(1, 0)).center());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    view->visualItemRect(view->item(4, 0)).center());
  EXPECT_EQ(passes->ListView1->SelectedRows(), (std::vector<int>{1, 4}));
  const TPassRecord record = form->Passes.Snapshot();
  const std::string selected = PassTableText(record, ".", {1, 4});
  EXPECT_EQ(selected.substr(0, selected.find('\n')), "f(x)=x от 1 до 2, точность 0.01:");

  QMenu* menu = ContextMenu(view);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  QAction* copy = menu->actions()[0];
  EXPECT_EQ(copy->text().toStdString(), "Копировать");
  EXPECT_EQ(copy->shortcut(), QKeySequence("Ctrl+C"));
  menu->close();
  SetClipboardText("");
  copy->trigger();
  EXPECT_EQ(ClipboardText(), selected);

  SetClipboardText("");
  view->setFocus();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardText(), selected);

  QTest::mouseClick(QtWidget(*passes->Button1), Qt::LeftButton);
  EXPECT_EQ(ClipboardText(), PassTableText(record, "."));
  EXPECT_TRUE(log.dialogs.empty());
}

// The background's menu has the one entry, with its shortcut shown; the shortcut opens the
// same single window from any field.
TEST_F(PassesWindow, BackgroundMenuAndShortcutOpenOneWindow) {
  QMenu* menu = ContextMenu(QtWidget(*form->Label2));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Ход вычисления…");
  EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence("Ctrl+Shift+H"));
  menu->close();
  QMenu* editMenu = ContextMenu(QtWidget(*form->Edit4));
  ASSERT_NE(editMenu, nullptr);
  EXPECT_GT(editMenu->actions().size(), 2) << "the field's own entries come first";
  editMenu->close();

  QtWidget(*form->Edit1)->setFocus();
  QTest::keyClick(QtWidget(*form->Edit1), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  TForm2* passes = form->PassesForm();
  ASSERT_NE(passes, nullptr);
  EXPECT_TRUE(passes->Visible());
  EXPECT_EQ(passes->Label1->Caption(), "Вычислений ещё не было.");
  EXPECT_EQ(passes->ListView1->RowCount(), 0);
  QtWidget(*form)->activateWindow();
  QTest::keyClick(QtWidget(*form->Edit1), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->PassesForm(), passes);
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    windows += widget->isVisible() && widget->windowTitle() == "Ход вычисления";
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(form->Edit1->Text(), "") << "the shortcut typed nothing";
}

// Open, it follows every computation: a new one replaces the rows, a failed one keeps none
// here and says why.
TEST_F(PassesWindow, FollowsLaterComputations) {
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  Compute("0", "1", "0.001", 1);
  EXPECT_EQ(passes->ListView1->RowCount(), 9);
  EXPECT_TRUE(passes->ListView1->RowStressed(8));
  Compute("1", "1", "0.001", 1);
  ASSERT_EQ(log.dialogs.size(), 1u);
  EXPECT_EQ(passes->ListView1->RowCount(), 0);
  EXPECT_EQ(passes->Label1->Caption(),
            "f(x)=cos(x) от 1 до 1, точность 0.001:\nInvalid floating point operation" +
                std::string(kSumNote));
  EXPECT_EQ(passes->ChosenRow(), -1);
}

// A long run fills the table pass by pass while it goes on, also with the window closed
// meanwhile, which does not stop the run; cancelled, it keeps its rows.
TEST_F(PassesWindow, RowsArriveDuringALongRunAndStayWhenCancelled) {
  const TSlowComputations slow;
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  int rowsDuringRun = 0;
  std::string statusDuringRun;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const int rows = passes->ListView1->RowCount();
    if (rows >= 10 && passes->Visible()) {
      statusDuringRun = passes->Label1->Caption();
      passes->Close();
    }
    QProgressDialog* progress = VisibleProgress();
    if (progress == nullptr || rows < 20) return;
    rowsDuringRun = rows;
    watch.stop();
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  });
  watch.start(20);
  form->Edit4->SetText("kept");
  Compute("0", "1000000", "1e-12", 1);
  EXPECT_EQ(form->Edit4->Text(), "kept");
  ASSERT_GE(rowsDuringRun, 20) << "the run ended before its 20th pass";
  EXPECT_NE(statusDuringRun.find("идёт проход"), std::string::npos) << statusDuringRun;
  EXPECT_FALSE(passes->Visible());
  const int rows = passes->ListView1->RowCount();
  EXPECT_GE(rows, rowsDuringRun);
  for (int row = 0; row < rows; ++row) EXPECT_FALSE(passes->ListView1->RowStressed(row));
  EXPECT_NE(
      passes->Label1->Caption().find("вычисление отменено после прохода " + std::to_string(rows)),
      std::string::npos)
      << passes->Label1->Caption();
  EXPECT_TRUE(log.dialogs.empty());
}

// Known colours for reading the plots' pixels.
QPalette PlotPalette() {
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
  palette.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
  return palette;
}

// During a long run the progress dialog opens the window of the passes, by its button or by
// Ctrl+Shift+H; the window shows the run going on, can be read meanwhile, and shows how it
// ended.
TEST_F(PassesWindow, OpensFromTheProgressDialogAndFollowsTheRun) {
  const TSlowComputations slow;
  ASSERT_EQ(form->PassesForm(), nullptr);
  bool buttonBesideCancel = false, opened = false;
  std::string statusWhenOpened;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QProgressDialog* progress = VisibleProgress();
    if (progress == nullptr) return;
    watch.stop();
    QPushButton* open = nullptr;
    QPushButton* cancel = nullptr;
    for (QPushButton* button : progress->findChildren<QPushButton*>())
      (button->text() == "Ход вычисления…" ? open : cancel) = button;
    ASSERT_NE(open, nullptr);
    ASSERT_NE(cancel, nullptr);
    buttonBesideCancel =
        open->isVisible() && open->y() == cancel->y() && open->geometry().right() < cancel->x();
    EXPECT_EQ(progress->findChild<QProgressBar*>()->accessibleName().toStdString(),
              "Ход вычисления");
    SaveScreenshot(progress, "progress-with-passes-button");
    QTest::mouseClick(open, Qt::LeftButton);
    TForm2* passes = form->PassesForm();
    ASSERT_NE(passes, nullptr);
    opened = passes->Visible();
    statusWhenOpened = passes->Label1->Caption();
    // Read meanwhile: a row picked with the mouse.
    QTableWidget* view = QtWidget(*passes->ListView1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(view->item(0, 0)).center());
    EXPECT_EQ(passes->ChosenRow(), 0);
    // The shortcut, in the dialog, brings the same window back.
    passes->Close();
    QTest::keyClick(progress, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->PassesForm(), passes);
    EXPECT_TRUE(passes->Visible());
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start(20);
  Compute("0", "1000000", "1e-12", 1);
  EXPECT_TRUE(buttonBesideCancel);
  EXPECT_TRUE(opened);
  EXPECT_NE(statusWhenOpened.find("идёт проход"), std::string::npos) << statusWhenOpened;
  ASSERT_NE(form->PassesForm(), nullptr);
  // Cancelled, or past the last pass just before.
  const std::string status = form->PassesForm()->Label1->Caption();
  EXPECT_TRUE(status.find("вычисление отменено") != std::string::npos ||
              status.find("Заданная точность недостижима") != std::string::npos)
      << status;
}

// The plots drawn by Qt into an image: inside a rectangle its fill, just above its top edge
// the background, the left-out last subinterval empty.
TEST(PassPlotsOnQt, RectanglesAndTheEmptyLastSubintervalInPixels) {
  TPassLog log;
  LoggedRectangleIntegral(log, IntegrandX, 1, 2, 0.01);
  const TPassRecord record = log.Snapshot();
  QImage image(400, 300, QImage::Format_RGB32);
  const QPalette palette = PlotPalette();
  QPainter painter(&image);
  TQtCanvas qt(painter, image.size(), 96, palette);
  RecordingCanvas canvas(qt);
  DrawRectangles(canvas, record, 2, ".");  // pass 3: seven rectangles, h = 1/8
  painter.end();
  image.save("passes-rectangles.png");

  const auto rects = canvas.Filled(RecordingCanvas::Kind::Rectangle, TColor::Highlight);
  ASSERT_EQ(rects.size(), 7u);
  const QRgb fill = QColor(0, 0, 200).rgb(), background = QColor(Qt::white).rgb();
  for (const auto& rect : rects) {
    const double middle = (rect.points[0].x + rect.points[1].x) / 2;
    const double top = rect.points[0].y, bottom = rect.points[1].y;
    EXPECT_EQ(image.pixel(middle, (top + bottom) / 2), fill);
    EXPECT_EQ(image.pixel(middle, top + 3), fill) << "below the top edge";
    EXPECT_EQ(image.pixel(middle, top - 3), background) << "above the top edge, under f";
  }
  // The last subinterval, from 1.875 to 2, between the axis and f: nothing filled.
  const double gapLeft = rects.back().points[1].x, width = gapLeft - rects.back().points[0].x;
  const double axis = rects.back().points[1].y, top = rects.back().points[0].y;
  for (double y = top + 3; y < axis - 3; y += 5)
    EXPECT_EQ(image.pixel(gapLeft + width / 2, y), background) << y;
}

// Passes of 127 and 255 rectangles, a pixel or two wide each: their fill shows, not outlines
// that would cover it.
TEST(PassPlotsOnQt, NarrowRectanglesShowTheirFill) {
  TPassLog log;
  LoggedRectangleIntegral(log, IntegrandCos, 0, 1, 1e-7);
  const TPassRecord record = log.Snapshot();
  const QPalette palette = PlotPalette();
  for (int row : {6, 7}) {
    SCOPED_TRACE(record.rows[row].terms);
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    TQtCanvas qt(painter, image.size(), 96, palette);
    RecordingCanvas canvas(qt);
    DrawRectangles(canvas, record, row, ".");
    painter.end();
    image.save(QString("passes-rectangles-%1.png").arg(record.rows[row].terms));
    const auto rects = canvas.Filled(RecordingCanvas::Kind::Rectangle, TColor::Highlight);
    ASSERT_EQ(static_cast<std::int64_t>(rects.size()), record.rows[row].terms);
    const auto [fill, all] = FillAcross(
        rects, [&](int x, int y) { return image.pixel(x, y) == QColor(0, 0, 200).rgb(); });
    EXPECT_GT(fill, all * 9 / 10) << fill << " of " << all;
  }
}

// cos on [0, 10^6] in pixels: the band between -1 and 1, edged by f's range over each column
// and filled by the pass's rectangles, is solid in every column, with no false slow wave of
// samples through it.
TEST(PassPlotsOnQt, ABandWhereAColumnHoldsPeriods) {
  TPassLog log;
  LoggedRectangleIntegral(log, IntegrandCos, 0, 1e6, 1e-3);
  const TPassRecord record = log.Snapshot();
  const QPalette palette = PlotPalette();
  QImage image(400, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  TQtCanvas qt(painter, image.size(), 96, palette);
  RecordingCanvas canvas(qt);
  DrawRectangles(canvas, record, 19, ".");
  painter.end();
  image.save("passes-band.png");
  std::vector<RecordingCanvas::Call> bands;
  for (const auto& call : canvas.calls)
    if (call.kind == RecordingCanvas::Kind::Polygon && call.pen == TColor::WindowText)
      bands.push_back(call);
  ASSERT_EQ(bands.size(), 1u);
  double top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY;
  for (const TPointF& p : bands[0].points) {
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  int light = 0;
  for (int x = static_cast<int>(left) + 2; x < static_cast<int>(right) - 2; ++x)
    for (double y : {top + 3, (top + bottom) / 4 + 0.75 * top, bottom - 3})
      light += image.pixel(x, static_cast<int>(y)) == QColor(Qt::white).rgb();
  EXPECT_EQ(light, 0) << "gaps in the band";
}

TEST(PassesWindowLoop, ExitClosesThePassesWindowWithTheProgram) {
  DialogLog log;
  int argc = 1;
  char name[] = "integral";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  TForm1* form = nullptr;
  application.CreateForm(form);
  QTimer::singleShot(0, [&] {
    form->MenuItem1Click(nullptr);
    EXPECT_TRUE(form->PassesForm()->Visible());
    QTest::mouseClick(QtWidget(*form->Button3), Qt::LeftButton);
  });
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] { QApplication::quit(); });
  guard.start(10000);
  EXPECT_EQ(application.Run(), 0);
  ASSERT_NE(form->PassesForm(), nullptr);
  EXPECT_FALSE(form->PassesForm()->Visible());
}

}  // namespace

namespace {

// Every shown header and cell whole in its column, the columns within the table's view, and
// only the step and the terms ever left out.
void ExpectNoCellCut(TForm2& passes) {
  QTableWidget* view = QtWidget(*passes.ListView1);
  int total = 0;
  for (int column = 0; column < view->columnCount(); ++column) {
    if (view->isColumnHidden(column)) {
      EXPECT_TRUE(column == 1 || column == 2) << "column " << column << " left out";
      continue;
    }
    total += view->columnWidth(column);
    const QFontMetrics header(view->horizontalHeader()->font());
    EXPECT_LE(header.horizontalAdvance(view->horizontalHeaderItem(column)->text()),
              view->columnWidth(column))
        << "header " << column;
    for (int row = 0; row < view->rowCount(); ++row) {
      const QTableWidgetItem* item = view->item(row, column);
      const QFontMetrics cell(item->font());
      EXPECT_LE(cell.horizontalAdvance(item->text()) + 4, view->columnWidth(column))
          << item->text().toStdString() << " in column " << column;
      EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString().toStdString(),
                passes.ListView1->Cell(row, column))
          << "screen readers hear every digit";
    }
  }
  EXPECT_LE(total, view->viewport()->width());
}

// At any scale, every part of it lies on the screen's available area, and the whole screen is
// saved for people to look at (run at double scale too).
TEST_F(PassesWindow, WhollyOnTheScreenAtAnyScale) {
  const TSlowComputations slow;
  Compute("0", "1", "0.001", 1);
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  QWidget* window = QtWidget(*passes);
  const QRect area = window->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(window->frameGeometry()));
  for (TControl* control :
       {static_cast<TControl*>(passes->ListView1), static_cast<TControl*>(passes->PaintBox1),
        static_cast<TControl*>(passes->PaintBox2), static_cast<TControl*>(passes->Button1)}) {
    const QRect place = QtWidget(*control)->geometry();
    EXPECT_TRUE(window->rect().contains(place)) << control->Name();
  }
  ExpectNoCellCut(*passes);
  const double scale = window->devicePixelRatio();
  EXPECT_TRUE(
      window->screen()->grabWindow(0).save(QString("passes-beside-calculator-x%1.png").arg(scale)));
  // A long run's 20-odd passes, cancelled, and a run whose numbers are all long.
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    QProgressDialog* progress = VisibleProgress();
    if (progress == nullptr || passes->ListView1->RowCount() < 22) return;
    cancel.stop();
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  });
  cancel.start(20);
  Compute("0", "1000000", "1e-12", 1);
  ExpectNoCellCut(*passes);
  Compute("-0.3", "2.7", "1e-6", 2);
  ExpectNoCellCut(*passes);
  SaveScreenshot(window, QString("passes-opened-x%1").arg(scale));
}

// Opened beside the calculator on a 1280 × 1024 screen: covering none of it, wholly on the
// screen, an ordinary window of its own, stacked for the narrow room with the marker column in
// view; made wide, side by side; Esc closes it.
TEST_F(PassesWindow, BesideTheCalculatorAndLaidOutForItsSize) {
  Compute("0", "1", "0.001", 1);
  TForm2* passes = OpenFromTheResultField();
  ASSERT_NE(passes, nullptr);
  QWidget* window = QtWidget(*passes);
  const QRect calculator = QtWidget(*form)->frameGeometry();
  EXPECT_FALSE(window->frameGeometry().intersects(calculator))
      << window->frameGeometry().x() << ", " << window->frameGeometry().width();
  EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
  EXPECT_EQ(window->parentWidget(), nullptr) << "a window with a parent stays in front of it";
  const auto place = [](TControl* control) { return QtWidget(*control)->geometry(); };
  QTableWidget* view = QtWidget(*passes->ListView1);
  EXPECT_EQ(view->accessibleName().toStdString(), "Проходы");
  const auto markerInView = [view] {
    return view->columnViewportPosition(6) + view->columnWidth(6) <= view->viewport()->width();
  };
  EXPECT_LE(place(passes->ListView1).bottom(), place(passes->PaintBox1).top());
  EXPECT_LE(place(passes->PaintBox1).bottom(), place(passes->PaintBox2).top());
  EXPECT_TRUE(markerInView());
  SaveScreenshot(window, "passes-window-narrow");

  window->resize(1000, 700);
  EXPECT_LE(place(passes->ListView1).right(), place(passes->PaintBox1).left());
  EXPECT_LE(place(passes->PaintBox1).bottom(), place(passes->PaintBox2).top());
  EXPECT_LE(place(passes->Button1).bottom(), 700);
  EXPECT_TRUE(markerInView());
  EXPECT_GE(window->minimumWidth(), 300);

  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(passes->Visible());
  EXPECT_TRUE(form->Visible());
}

}  // namespace
