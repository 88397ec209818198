/*
 * Starts the page once, runs the event loop for the main form and tells the page when the program
 * ends. The first TApplication built calls web_start and owns the page; one built later shares it
 * and leaves the ending to the owner. Format settings are read at construction and again at each
 * Locale event.
 */
#include "widgets/TApplication.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "widgets/Backend.h"
#include "widgets/FormatSettings.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

namespace {

EM_JS(char*, web_lower_case, (const char* text),
      { return allocateUTF8(UTF8ToString(text).toLowerCase()); });

bool started = false;

}  // namespace

struct TApplication::TNative {
  bool ownsPage = false;
};

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : native_(std::make_unique<TNative>()) {
  if (!started) {
    started = true;
    native_->ownsPage = true;
    web_start(web::Listen([](web::TEventKind kind, int) {
      if (kind == web::TEventKind::Locale) ReadFormatSettings();
    }));
  }
  ReadFormatSettings();
}

// The page then offers to start the program again, under its caption.
TApplication::~TApplication() {
  // Copied before the forms are cleared, since the page is told only once they are gone.
  const std::string caption = mainForm_ != nullptr ? mainForm_->Caption() : std::string();
  forms_.clear();
  if (native_->ownsPage) web_show_ended(caption.c_str());
}

void TApplication::Initialize() {}

void TApplication::Quit() {
  web::RequestQuit();
}

void TApplication::FailStartup(const char* what) {
  std::fprintf(stderr, "%s: cannot create the window: %s\n", Title().c_str(), what);
  // _Exit runs no destructors and need not flush streams, so the message is flushed first.
  std::fflush(stderr);
  std::_Exit(3);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  // A quit requested before this run must not end it.
  web::ClearQuit();
  mainForm_->Show();
  running_ = true;
  web::RunUntil(web::QuitRequested, 1000);
  running_ = false;
  web::ClearQuit();
  return 0;
}

// The program's script, "integral.js" for the program.
std::string ProgramPath() {
  return web::Take(web_program_path());
}

// The copy supplies the terminating zero a string_view may lack. The result can differ in length:
// "İ" takes 2 bytes in UTF-8, its lower case 3.
std::string LowerCase(std::string_view text) {
  return web::Take(web_lower_case(std::string(text).c_str()));
}
