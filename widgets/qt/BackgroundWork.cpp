#include "widgets/BackgroundWork.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "runtime/Exceptions.h"
#include "widgets/ProgressSchedule.h"
#include "widgets/TApplication.h"
#include "widgets/WorkerThread.h"
#include "widgets/qt/DialogPlace.h"
#include "widgets/qt/InputBlocker.h"
#include "widgets/qt/QtText.h"

namespace {

using namespace background;

bool running = false;                                    // touched on the window's thread only
constexpr const char* kCommandName = "widgets.command";  // the command's button

// The busy cursor while the work has no dialog yet.
class TBusyCursor {
 public:
  TBusyCursor() = default;
  ~TBusyCursor() { Restore(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

  void Set() {
    if (set_) return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    set_ = true;
  }
  void Restore() {
    if (!set_) return;
    QApplication::restoreOverrideCursor();
    set_ = false;
  }

 private:
  bool set_ = false;
};

// The dialog's cancel button: the first push button it made.
QPushButton* CancelButton(const QProgressDialog& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->objectName() != kCommandName) return button;
  return nullptr;
}

// The command's button and the cancel button side by side, with the margins.
int CommandRowWidth(const QProgressDialog& dialog) {
  const auto* command = dialog.findChild<QPushButton*>(kCommandName);
  const QPushButton* cancel = CancelButton(dialog);
  if (command == nullptr || cancel == nullptr) return 0;
  const int margin = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  return 3 * margin + command->sizeHint().width() + cancel->sizeHint().width();
}

// Keeps the command's button at the left of the cancel button's row, which the dialog places
// itself whenever it lays out.
class TCommandPlace : public QObject {
 public:
  TCommandPlace(QProgressDialog& dialog, QPushButton& button)
      : QObject(&dialog), dialog_(dialog), button_(button) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*target*/, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
        event->type() == QEvent::LayoutRequest)
      Place();
    return false;
  }

 private:
  void Place() {
    const QPushButton* cancel = CancelButton(dialog_);
    if (cancel == nullptr) return;
    const int margin = dialog_.style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    button_.setGeometry(margin, cancel->y(), button_.sizeHint().width(), cancel->height());
  }

  QProgressDialog& dialog_;
  QPushButton& button_;
};

// The work's second command, as a button and its shortcut; nullptr where it has none.
QPushButton* AddCommand(QProgressDialog& dialog, const TWorkProgress& shown) {
  if (!shown.command) return nullptr;
  auto* button = new QPushButton(ToQString(shown.commandCaption), &dialog);
  button->setObjectName(kCommandName);
  button->setAutoDefault(false);
  const std::function<void()> command = shown.command;
  QObject::connect(button, &QPushButton::clicked, button, [command] { CallUpdate(command); });
  if (!shown.commandShortCut.empty()) {
    auto* shortcut = new QShortcut(
        QKeySequence(ToQString(shown.commandShortCut), QKeySequence::PortableText), &dialog);
    QObject::connect(shortcut, &QShortcut::activated, button, [command] { CallUpdate(command); });
    button->setToolTip(ToQString(shown.commandShortCut));
  }
  new TCommandPlace(dialog, *button);
  button->show();
  return button;
}

std::unique_ptr<QProgressDialog> MakeDialog(const TWorkProgress& shown, std::atomic<bool>& stop) {
  // Owned by the active window, so the window manager keeps it in front of it.
  QWidget* owner = QApplication::activeWindow();
  auto dialog = std::make_unique<QProgressDialog>(ToQString(shown.text), ToQString(shown.cancel), 0,
                                                  kSteps, owner);
  dialog->setWindowTitle(ToQString(TApplication::Title()));
  dialog->setWindowModality(Qt::NonModal);  // input is blocked by TInputBlocker instead
  // Not minimizable: a hidden answer would leave the window deaf with no way to go on.
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
  // The percentage crosses the bar's filled and unfilled parts: in the window's text colour
  // over both, it stays readable where the style would draw it light on light.
  if (auto* bar = dialog->findChild<QProgressBar*>()) {
    bar->setAccessibleName(ToQString(shown.barName));
    QPalette colours = bar->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      colours.setColor(group, QPalette::HighlightedText,
                       colours.color(group, QPalette::WindowText));
    bar->setPalette(colours);
  }
  QPushButton* command = AddCommand(*dialog, shown);
  if (!shown.widest.empty()) {
    // Sized once for the widest text, so that it neither grows nor drifts off the centre.
    dialog->setLabelText(ToQString(shown.widest));
    QSize size = dialog->sizeHint();
    if (command != nullptr) size.setWidth(std::max(size.width(), CommandRowWidth(*dialog)));
    dialog->setFixedSize(size);
    dialog->setLabelText(ToQString(shown.text));
  }
  if (owner != nullptr) CentreDialog(dialog.get(), owner, owner->frameGeometry());
  QProgressDialog* raw = dialog.get();
  const auto cancel = [raw, &stop] {
    stop = true;
    raw->hide();  // the work ends within moments; the answer shows at once
  };
  QObject::connect(raw, &QProgressDialog::canceled, raw, cancel);
  QObject::connect(raw, &QDialog::rejected, raw, cancel);
  return dialog;
}

}  // namespace

bool BackgroundWorkRunning() {
  return running;
}

void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<TWorkProgress()>& progress,
                     const std::function<void()>& update) {
  QElapsedTimer clock;
  clock.start();
  TWorkerThread worker(work);
  if (!worker.WaitFor(kQuickWork)) {
    const bool wasRunning = std::exchange(running, true);
    // A window closed meanwhile (title bar, window manager) closes; the work stops with it
    // unless the window belongs to another (TForm(owner)), whose closing ends nothing.
    TInputBlocker blocker([&worker](const QWidget& window) {
      if (window.testAttribute(Qt::WA_QuitOnClose)) worker.Stop();
      return true;
    });
    TBusyCursor cursor;
    cursor.Set();
    std::unique_ptr<QProgressDialog> dialog;
    TProgressSchedule schedule;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (worker.Done()) {
        loop.quit();
        return;
      }
      const qint64 now = clock.elapsed();
      if (update && schedule.UpdateDue(now)) CallUpdate(update);
      if (!schedule.ProgressDue(now, worker.Stopped())) return;
      const TWorkProgress shown = progress();
      if (dialog == nullptr) {
        dialog = MakeDialog(shown, worker.StopFlag());
        blocker.SetDialog(dialog.get());
        dialog->show();
        cursor.Restore();  // the cancel button wants an ordinary pointer
      }
      dialog->setLabelText(ToQString(shown.text));
      dialog->setValue(BarPosition(shown.fraction, dialog->value()));
    });
    tick.start(kTickMs);
    loop.exec();  // also ends when the application quits
    tick.stop();
    if (!worker.Done()) worker.Stop();  // the application is quitting
    worker.Join();
    blocker.SetDialog(nullptr);
    running = wasRunning;
  }
  worker.Finish();
}
