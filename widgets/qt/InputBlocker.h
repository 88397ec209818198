#pragma once

#include <QObject>
#include <functional>

class QWidget;

// While it lives, input to every window but the dialog (and the windows that belong to another,
// which show state) is dropped, as under a modal dialog but
// without greying the windows out, and a press or a key on another window brings the dialog
// to the front, out of the task bar if it was minimised. Qt's own modality is not used: a
// click on a blocked window would then not bring back a minimised dialog, and the window
// manager's close requests would be dropped unseen.
class TInputBlocker : public QObject {
 public:
  // `onClose` runs when another window is asked to close (title bar, window manager) and
  // says whether it may.
  explicit TInputBlocker(std::function<bool(const QWidget& window)> onClose);
  ~TInputBlocker() override;
  TInputBlocker(const TInputBlocker&) = delete;
  TInputBlocker& operator=(const TInputBlocker&) = delete;

  // The window that keeps its input; none until it is set.
  void SetDialog(QWidget* dialog) { dialog_ = dialog; }
  // Restores, raises and activates the dialog.
  void BringDialogToFront() const;

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;

 private:
  std::function<bool(const QWidget& window)> onClose_;
  QWidget* dialog_ = nullptr;
};
