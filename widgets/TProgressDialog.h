#pragma once

#include <QElapsedTimer>
#include <memory>
#include <string>

class QProgressDialog;

// Keeps the program answering while a long command runs on the window's thread. While it
// lives the cursor shows busy; once the work has lasted a moment, a modal dialog shows how far
// it has come and offers to cancel it. The dialog blocks the other windows, so no command
// starts while another runs.
class TProgressDialog {
 public:
  explicit TProgressDialog(std::string label);
  ~TProgressDialog();
  TProgressDialog(const TProgressDialog&) = delete;
  TProgressDialog& operator=(const TProgressDialog&) = delete;

  // Call often from the work, with the share done (0 to 1); cheap between two ticks. Returns
  // true once the user has cancelled.
  bool Poll(double fraction);

 private:
  std::string label_;
  QElapsedTimer clock_;
  qint64 lastTick_ = 0;
  bool busyCursor_ = true;
  bool cancelled_ = false;
  std::unique_ptr<QProgressDialog> dialog_;
};
