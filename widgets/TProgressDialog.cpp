#include "widgets/TProgressDialog.h"

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>

#include "widgets/QtText.h"
#include "widgets/TApplication.h"

namespace {

constexpr qint64 kTickMs = 40;        // often enough to repaint and to see a click
constexpr qint64 kShowAfterMs = 400;  // quicker work shows no dialog at all
constexpr int kSteps = 1000;

}  // namespace

TProgressDialog::TProgressDialog(std::string label) : label_(std::move(label)) {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  clock_.start();
}

TProgressDialog::~TProgressDialog() {
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

bool TProgressDialog::Poll(double fraction) {
  const qint64 now = clock_.elapsed();

  if (now - lastTick_ < kTickMs) return cancelled_;
  lastTick_ = now;
  if (dialog_ == nullptr && now >= kShowAfterMs) {
    dialog_ = std::make_unique<QProgressDialog>(ToQString(label_), "Отмена", 0, kSteps);
    dialog_->setWindowTitle(ToQString(TApplication::Title()));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    dialog_->show();
    QApplication::restoreOverrideCursor();  // the dialog's Cancel wants an ordinary pointer
    busyCursor_ = false;
  }
  if (dialog_ == nullptr) {
    // Repaint only: a click now would start a command inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return cancelled_;
  }
  dialog_->setValue(static_cast<int>(fraction * kSteps));
  QCoreApplication::processEvents();  // the dialog blocks input to every other window
  return cancelled_;
}
