#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class TDialogIcon { None, Error };

// One modal box with a single "OK" button.
struct TDialog {
  std::string caption;
  std::string text;
  TDialogIcon icon = TDialogIcon::None;
};

// Every dialog of the program passes through ShowDialog. While a hook is set, the hook
// receives the dialog instead of the user and nothing is shown; tests observe dialogs so.
using TDialogHook = std::function<void(const TDialog&)>;
// Returns the hook that was set before.
TDialogHook SetDialogHook(TDialogHook hook);

// Shows the box and returns when it is dismissed.
void ShowDialog(const TDialog& dialog);

// The message dialog: the application title as caption, the text, no icon.
void ShowMessage(std::string_view text);
