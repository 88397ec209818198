#pragma once

#include <vector>

#include "widgets/Dialogs.h"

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
