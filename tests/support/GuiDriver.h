#pragma once

// A person at the window, on either backend: what they do to the controls and what they see.
// The window's behaviour tests use only this and the layer's own interface, so one test source
// runs against every backend. Input follows the system's rules: it reaches only a window that
// takes input, as a person's keystrokes and clicks would.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/TButton.h"
#include "widgets/TEdit.h"
#include "widgets/TForm.h"
#include "widgets/TRadioGroup.h"

namespace gui {

// Types `text` into the field, key by key, at the end of what it holds.
void Type(TEdit& edit, std::string_view text);
// Puts `text` on the clipboard and pastes it over the field's whole text.
void Paste(TEdit& edit, std::string_view text);
void Click(TButton& button);
// Presses Enter with the focus on the button.
void PressEnter(TButton& button);
void Choose(TRadioGroup& group, int item);
bool Checked(const TRadioGroup& group, int item);
bool Visible(const TForm& form);
// Closes the window from its title bar.
void CloseFromTitleBar(TForm& form);
// Whether a click on the window would reach it now.
bool TakesInput(const TForm& form);
// Drags the window's frame to an outer size of `width` × `height`.
void Resize(TForm& form, int width, int height);

// Runs `step` inside the event loop every `ms` milliseconds, while the object lives and until
// the step returns true; never again while a step is still running (in a nested loop).
class TTicker {
 public:
  TTicker(int ms, std::function<bool()> step);
  ~TTicker();
  TTicker(const TTicker&) = delete;
  TTicker& operator=(const TTicker&) = delete;

  struct TState;

 private:
  std::unique_ptr<TState> state_;
};
// Handles events for `ms` milliseconds.
void Wait(int ms);

// The progress dialog of a running command, while one is shown.
struct TProgressView {
  std::string caption;
  std::string text;
  double fraction = 0;  // of the bar
  std::string cancelCaption;
};
std::optional<TProgressView> VisibleProgress();
enum class TCancel { Button, Escape, CloseBox };
void CancelProgress(TCancel how);

// A dialog shown for real (no hook), as it looks.
struct TDialogView {
  std::string caption;
  std::string text;
  bool errorIcon = false;
  std::vector<std::string> buttons;
};
std::optional<TDialogView> ActiveDialog();
// Presses the active dialog's only button.
void DismissDialog();

// The test main fails a test on any dialog it did not intercept; a test that reads real
// dialogs itself turns that off meanwhile.
void WatchForStrayDialogs(bool on);
// Fails the running test on a dialog it did not intercept, naming it, and answers it; for the
// test mains' timers where the driver sees every dialog (StrayDialogs.cpp).
void FailOnStrayDialog();

// Saves a picture of the form's window for people to look at; returns the file's path.
std::string SaveScreenshot(const TForm& form, const std::string& name);

}  // namespace gui
