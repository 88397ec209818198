#pragma once

#include <QString>
#include <vector>

#include "widgets/Dialogs.h"

class QMessageBox;
class QProgressDialog;
class QWidget;

// Records every dialog instead of showing it, while the object lives.
class DialogLog {
 public:
  DialogLog() {
    previous_ = SetDialogHook([this](const TDialog& dialog) { dialogs.push_back(dialog); });
  }
  ~DialogLog() { SetDialogHook(std::move(previous_)); }
  DialogLog(const DialogLog&) = delete;
  DialogLog& operator=(const DialogLog&) = delete;

  std::vector<TDialog> dialogs;

 private:
  TDialogHook previous_;
};

// Saves a picture of the widget's window into the working folder for people to look at;
// returns the file's path.
QString SaveScreenshot(QWidget* widget, const QString& name);

// The progress dialog of a running command, when one is shown.
QProgressDialog* VisibleProgress();

// The message box or error box on screen, when one is shown.
QMessageBox* VisibleMessageBox();
