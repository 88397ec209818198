#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/TForm.h"

// The program's application object: starts the toolkit, owns the forms, runs the message loop
// until the main form closes, and reports the errors that escape event handlers.
class TApplication {
 public:
  // Starts the toolkit unless it is running already (as in tests).
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize();

  // Creates a form of class TFormClass and stores its address in `form`. The first form
  // created is the main form. A form whose layout does not fit it stops the program with a
  // message on standard error.
  template <class TFormClass>
  void CreateForm(TFormClass*& form) {
    std::unique_ptr<TFormClass> created;
    try {
      created = std::make_unique<TFormClass>();
    } catch (const std::exception& e) {
      FailStartup(e.what());
    }
    form = created.get();
    AddForm(std::move(created));
  }

  // Shows the main form and dispatches events until it closes; returns the exit code.
  int Run();

  TForm* MainForm() const { return mainForm_; }

  // The program file's name without its folder, cut at its first ".", every character after
  // the first in lower case. Dialogs use it as their caption.
  static std::string Title();

  // The default error report for the exception being handled: the error box, or nothing for
  // EAbort. Call it only inside a catch block.
  static void HandleException() noexcept;
  // The error box: the message, with a full stop added where it lacks one.
  static void ShowException(std::string_view message);

 private:
  struct TNative;  // the backend's state

  [[noreturn]] static void FailStartup(const char* what);
  void AddForm(std::unique_ptr<TForm> form);
  // Ends the message loop; called when the main form has closed.
  void Quit();

  std::unique_ptr<TNative> native_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool running_ = false;
};

// The title rule of TApplication::Title applied to a program path.
std::string TitleFromProgramPath(std::string_view path);

// An error box's text: `message` with "." appended when its last character sorts after ".".
std::string ErrorBoxText(std::string_view message);
