#include "widgets/BackgroundWork.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "runtime/Exceptions.h"
#include "widgets/TApplication.h"
#include "widgets/WorkerThread.h"
#include "widgets/qt/QtText.h"

namespace {

// Work that ends this soon is waited for without an event loop: it looks as it always did.
constexpr auto kQuickWork = std::chrono::milliseconds(50);
constexpr int kTickMs = 10;  // how soon the end of the work is noticed
constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kUpdateEveryMs = 100;
constexpr int kSteps = 1000;

bool running = false;  // touched on the window's thread only

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Swallows input to every widget outside the progress dialog, without greying the windows
// out; a window closed meanwhile (title bar, window manager) stops the work. Qt's own
// modality would also drop the window manager's close requests, so the dialog is not modal
// to Qt.
class TInputBlocker : public QObject {
 public:
  explicit TInputBlocker(std::atomic<bool>& stop) : stop_(stop) { qApp->installEventFilter(this); }
  ~TInputBlocker() override { qApp->removeEventFilter(this); }
  TInputBlocker(const TInputBlocker&) = delete;
  TInputBlocker& operator=(const TInputBlocker&) = delete;

  void SetDialog(QWidget* dialog) { dialog_ = dialog; }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    const bool close = event->type() == QEvent::Close;
    if (!target->isWidgetType() || !(close || IsInput(event->type()))) return false;
    auto* widget = static_cast<QWidget*>(target);
    if (dialog_ != nullptr && widget->window() == dialog_) return false;
    if (close) {
      // A window that ends the program when closed; an owned window's closing ends nothing.
      if (widget->isWindow() && widget->testAttribute(Qt::WA_QuitOnClose)) stop_ = true;
      return false;
    }
    const bool asks =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    if (asks && dialog_ != nullptr && dialog_->isVisible()) {
      // As with a modal dialog: the user is shown where to answer.
      dialog_->setWindowState(dialog_->windowState() & ~Qt::WindowMinimized);
      dialog_->raise();
      dialog_->activateWindow();
    }
    return true;
  }

 private:
  std::atomic<bool>& stop_;
  QWidget* dialog_ = nullptr;
};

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

std::unique_ptr<QProgressDialog> MakeDialog(const TWorkProgress& shown, std::atomic<bool>& stop) {
  // Owned by the active window, so the window manager keeps it in front of it and centres it.
  auto dialog = std::make_unique<QProgressDialog>(ToQString(shown.text), "Отмена", 0, kSteps,
                                                  QApplication::activeWindow());
  dialog->setWindowTitle(ToQString(TApplication::Title()));
  dialog->setWindowModality(Qt::NonModal);  // input is blocked by TInputBlocker instead
  // Not minimizable: a hidden answer would leave the window deaf with no way to go on.
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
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
    TInputBlocker blocker(worker.StopFlag());
    TBusyCursor cursor;
    cursor.Set();
    std::unique_ptr<QProgressDialog> dialog;
    qint64 lastUpdate = 0;
    qint64 lastShown = 0;
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (worker.Done()) {
        loop.quit();
        return;
      }
      const qint64 now = clock.elapsed();
      if (update && now - lastShown >= kUpdateEveryMs) {
        lastShown = now;
        try {
          update();
        } catch (...) {
          TApplication::HandleException();
        }
      }
      if (worker.Stopped() || now < kShowAfterMs) return;
      if (dialog != nullptr && now - lastUpdate < kUpdateEveryMs) return;
      lastUpdate = now;
      const TWorkProgress shown = progress();
      if (dialog == nullptr) {
        dialog = MakeDialog(shown, worker.StopFlag());
        blocker.SetDialog(dialog.get());
        dialog->show();
        cursor.Restore();  // "Отмена" wants an ordinary pointer
      }
      dialog->setLabelText(ToQString(shown.text));
      const int value = static_cast<int>(std::clamp(shown.fraction, 0.0, 1.0) * kSteps);
      dialog->setValue(std::clamp(value, dialog->value(), kSteps - 1));  // never backward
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
