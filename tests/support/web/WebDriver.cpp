// The person at the page on the web backend: clicks and typing as DOM events on the program's
// own elements, read back from the page; real keys and screenshots through the Selenium
// runner (run-in-browser), which watches for the page's requests.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "support/GuiDriver.h"
#include "support/web/WebDriver.h"
#include "widgets/Clipboard.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

extern "C" {
int web_test_type(int id, const char* text, int replace);
int web_test_click(int id, int closeBox);
int web_test_reachable(int id);
char* web_test_progress();
int web_test_cancel(int how);
char* web_test_box();
int web_test_dismiss();
void web_test_request(const char* kind, int id, const char* text);
int web_test_request_pending();
void web_test_language_change();
}

namespace gui {

namespace {

std::vector<std::string> Split(const std::string& joined) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(joined);
  while (std::getline(in, part, '\x1f')) parts.push_back(part);
  if (!joined.empty() && joined.back() == '\x1f') parts.emplace_back();
  return parts;
}

// What the page posted meanwhile is handled before the driver returns, as a person's input
// is before the next one.
void Settle() {
  web::ProcessEvents(0);
}

// Waits for the runner to do what was asked; false when no runner answers.
bool Request(const char* kind, int id, const std::string& text = {}) {
  web_test_request(kind, id, text.c_str());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (web_test_request_pending() != 0) {
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "no runner answered the request for " << kind << " " << text;
      return false;
    }
    web::Sleep(5);
  }
  return true;
}

}  // namespace

void Type(TEdit& edit, std::string_view text) {
  web_test_type(web::ElementOf(edit), std::string(text).c_str(), 0);
  Settle();
}

// Through the browser's real clipboard, as a person's Ctrl+V takes it.
void Paste(TEdit& edit, std::string_view text) {
  if (web_test_reachable(web::ElementOf(edit)) == 0) return;
  SetClipboardText(text);
  web_test_type(web::ElementOf(edit), ClipboardText().c_str(), 1);
  Settle();
}

void Click(TButton& button) {
  if (web_test_click(web::ElementOf(button), 0) != 0) Settle();
}

void PressEnter(TButton& button) {
  if (web_test_reachable(web::ElementOf(button)) == 0) return;
  Request("key", web::ElementOf(button), "Enter");
  web::ProcessEvents(20);
}

void Choose(TRadioGroup& group, int item) {
  if (web_test_click(web::ElementOf(group.ItemHandle(item)), 0) != 0) Settle();
}

bool Checked(const TRadioGroup& group, int item) {
  return web_radio_checked(web::ElementOf(group.ItemHandle(item)), -1) != 0;
}

bool Visible(const TForm& form) {
  return form.Visible() && web_form_visible(web::ElementOf(form.Handle())) != 0;
}

void CloseFromTitleBar(TForm& form) {
  web_test_click(web::ElementOf(form.Handle()), 1);
  Settle();
}

bool TakesInput(const TForm& form) {
  return web_test_reachable(web::ElementOf(form.Handle())) != 0;
}

// A frame on the page has no border to drag: it keeps its size, as a person finds it.
void Resize(TForm& /*form*/, int /*width*/, int /*height*/) {}

struct TTicker::TState {
  int timer = 0;
};

TTicker::TTicker(int ms, std::function<bool()> step) : state_(std::make_unique<TState>()) {
  TState* state = state_.get();
  state->timer = web::StartTimer(ms, [state, step = std::move(step)] {
    if (step()) {
      web::StopTimer(state->timer);
      state->timer = 0;
    }
  });
}

TTicker::~TTicker() {
  if (state_->timer != 0) web::StopTimer(state_->timer);
}

void Wait(int ms) {
  web::ProcessEvents(ms);
}

std::optional<TProgressView> VisibleProgress() {
  char* shown = web_test_progress();
  if (shown == nullptr) return std::nullopt;
  const std::vector<std::string> parts = Split(web::Take(shown));
  if (parts.size() != 4) return std::nullopt;
  return TProgressView{parts[0], parts[1], std::stod(parts[2]), parts[3]};
}

void CancelProgress(TCancel how) {
  switch (how) {
    case TCancel::Button:
      ASSERT_NE(web_test_cancel(0), 0) << "no progress dialog";
      break;
    case TCancel::Escape:
      ASSERT_TRUE(VisibleProgress().has_value()) << "no progress dialog";
      Request("key", -1, "Escape");
      break;
    case TCancel::CloseBox:
      ASSERT_NE(web_test_cancel(2), 0) << "no progress dialog";
      break;
  }
}

std::optional<TDialogView> ActiveDialog() {
  char* shown = web_test_box();
  if (shown == nullptr) return std::nullopt;
  const std::vector<std::string> parts = Split(web::Take(shown));
  if (parts.size() < 3) return std::nullopt;
  return TDialogView{parts[0], parts[1], parts[2] == "1",
                     std::vector<std::string>(parts.begin() + 3, parts.end())};
}

void DismissDialog() {
  ASSERT_NE(web_test_dismiss(), 0) << "no dialog";
}

void PressKeys(const std::string& keys) {
  Request("key", 0, keys);
  web::ProcessEvents(20);
}

void AnnounceLanguageChange() {
  web_test_language_change();
  web::ProcessEvents(20);
}

// The runner saves the page as it is now, in the test's working folder.
std::string SaveScreenshot(const TForm& /*form*/, const std::string& name) {
  Request("shot", 0, name);
  return name + ".png";
}

}  // namespace gui
