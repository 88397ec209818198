// The person at the window on the Qt backend: Qt Test's keys and clicks on the real widgets.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "support/GuiDriver.h"
#include "support/GuiTest.h"
#include "widgets/BackgroundWork.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace gui {

// Appends to what the field already holds: each character goes through the widget's own key
// handling, so validators and change signals act as they do for a person.
void Type(TEdit& edit, std::string_view text) {
  QLineEdit* field = QtWidget(edit);
  field->end(false);
  // Qt Test knows keys for ASCII only; any other character comes as the text of a key.
  const QString keys = ToQString(text);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (keys.at(i).unicode() < 0x80) {
      QTest::keyClick(field, keys.at(i).toLatin1());
      continue;
    }
    QString character(keys.at(i));
    // A character beyond U+FFFF takes two UTF-16 units; both go into one key event, and the extra
    // step of i keeps the low half from being sent again by itself.
    if (keys.at(i).isHighSurrogate() && i + 1 < keys.size()) character += keys.at(++i);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, character, Qt::NoModifier);
  }
}

// Selecting all first makes the paste replace the field's text. The clipboard keeps the new text
// afterwards.
void Paste(TEdit& edit, std::string_view text) {
  QApplication::clipboard()->setText(ToQString(text));
  QTest::keyClick(QtWidget(edit), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(QtWidget(edit), Qt::Key_V, Qt::ControlModifier);
}

void Click(TButton& button) {
  QTest::mouseClick(QtWidget(button), Qt::LeftButton);
}

void PressEnter(TButton& button) {
  QtWidget(button)->setFocus();
  QTest::keyClick(QtWidget(button), Qt::Key_Return);
}

void Choose(TRadioGroup& group, int item) {
  QTest::mouseClick(QtItemButton(group, item), Qt::LeftButton);
}

bool Checked(const TRadioGroup& group, int item) {
  return QtItemButton(group, item)->isChecked();
}

bool Visible(const TForm& form) {
  return QtWidget(form)->isVisible();
}

// close() sends a close event that the window may refuse, so the form can still be visible
// afterwards.
void CloseFromTitleBar(TForm& form) {
  QtWidget(form)->close();
}

// Qt drops the input instead of greying the window out.
bool TakesInput(const TForm& /*form*/) {
  return !BackgroundWorkRunning();
}

void Resize(TForm& form, int width, int height) {
  QWidget* window = QtWidget(form);
  // The requested size includes the frame, while resize() sets the inside only: 800 wide with a
  // frame adding 16 gives an inside of 784.
  const QSize frame = window->frameGeometry().size() - window->size();
  window->resize(std::max(width - frame.width(), 1), std::max(height - frame.height(), 1));
}

struct TTicker::TState {
  QTimer timer;
  std::function<bool()> step;
  // True while step runs. A step that spins the event loop, as Wait does, lets the timer fire
  // again inside it; those ticks are dropped instead of nesting.
  bool running = false;
};

TTicker::TTicker(int ms, std::function<bool()> step) : state_(std::make_unique<TState>()) {
  state_->step = std::move(step);
  // The handler holds the state, not the ticker. It touches the state again after step returns, so
  // step must not destroy its own ticker.
  TState* state = state_.get();
  QObject::connect(&state->timer, &QTimer::timeout, [state] {
    if (state->running) return;
    state->running = true;
    const bool done = state->step();
    state->running = false;
    if (done) state->timer.stop();
  });
  state->timer.start(ms);
}

// Defined here, where TState is complete, as unique_ptr needs to delete it; the timer dies with
// the state, which ends the ticks.
TTicker::~TTicker() = default;

// Keeps handling events while it waits, so timers, tickers and repaints go on.
void Wait(int ms) {
  QTest::qWait(ms);
}

std::optional<TProgressView> VisibleProgress() {
  // The leading :: picks the global function that returns the widget, not this one.
  QProgressDialog* progress = ::VisibleProgress();
  if (progress == nullptr) return std::nullopt;
  auto* cancel = progress->findChild<QPushButton*>();
  // The cast keeps the fraction: 30 of 100 gives 0.3, not 0.
  return TProgressView{progress->windowTitle().toStdString(), progress->labelText().toStdString(),
                       static_cast<double>(progress->value()) / progress->maximum(),
                       cancel != nullptr ? cancel->text().toStdString() : ""};
}

void CancelProgress(TCancel how) {
  QProgressDialog* progress = ::VisibleProgress();
  if (progress == nullptr) return;
  switch (how) {
    case TCancel::Button:
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
      break;
    case TCancel::Escape:
      QTest::keyClick(progress, Qt::Key_Escape);
      break;
    case TCancel::CloseBox:
      progress->close();
      break;
  }
}

std::optional<TDialogView> ActiveDialog() {
  QMessageBox* box = VisibleMessageBox();
  if (box == nullptr) return std::nullopt;
  TDialogView view{box->windowTitle().toStdString(),
                   box->text().toStdString(),
                   box->icon() == QMessageBox::Critical,
                   {}};
  for (QAbstractButton* button : box->buttons())
    view.buttons.push_back(button->text().toStdString());
  return view;
}

void DismissDialog() {
  // Clicks whichever button the box lists first, so the caller gets that button's answer; without
  // a box nothing happens.
  if (QMessageBox* box = VisibleMessageBox()) box->buttons().front()->click();
}

std::string SaveScreenshot(const TForm& form, const std::string& name) {
  return ::SaveScreenshot(QtWidget(form), ToQString(name)).toStdString();
}

}  // namespace gui
