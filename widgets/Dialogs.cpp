#include "widgets/Dialogs.h"

#include <utility>

#include "widgets/Backend.h"
#include "widgets/TApplication.h"

namespace {

TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}

}  // namespace

TDialogHook SetDialogHook(TDialogHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

void ShowDialog(const TDialog& dialog) {
  if (Hook()) {
    Hook()(dialog);
    return;
  }
  ShowNativeDialog(dialog);
}

void ShowMessage(std::string_view text) {
  ShowDialog({TApplication::Title(), std::string(text), TDialogIcon::None});
}
