#include "widgets/TApplication.h"

#include <cstdio>

#include "runtime/Exceptions.h"
#include "widgets/Backend.h"
#include "widgets/Dialogs.h"

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) {
    mainForm_ = form.get();
    mainForm_->OnClosed = [this] {
      if (running_) Quit();
    };
  }
  forms_.push_back(std::move(form));
}

namespace {

// The length of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string TitleFromProgramPath(std::string_view path) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\";
#else
  constexpr std::string_view kSeparators = "/";
#endif
  const std::size_t slash = path.find_last_of(kSeparators);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  if (name.empty()) return {};
  // The first character, of however many bytes, stays as it is.
  const std::size_t first =
      std::min(name.size(), SequenceLength(static_cast<unsigned char>(name[0])));
  return std::string(name.substr(0, first)) + LowerCase(name.substr(first));
}

std::string TApplication::Title() {
  return TitleFromProgramPath(ProgramPath());
}

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // A last byte of 0x80 or above belongs to a multi-byte UTF-8 character, which sorts after
  // "." as every code point above U+002E does.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void TApplication::ShowException(std::string_view message) {
  ShowDialog({Title(), ErrorBoxText(message), TDialogIcon::Error});
}

void TApplication::HandleException() noexcept {
  try {
    try {
      throw;
    } catch (const EAbort&) {
      // a command stopped on purpose; nothing to tell
    } catch (...) {
      ShowException(ErrorMessage(std::current_exception()));
    }
  } catch (...) {
    std::fprintf(stderr, "%s: an error could not be reported\n", Title().c_str());
  }
}

void CallEvent(const TNotifyEvent& event, TObject* sender) noexcept {
  if (!event) return;
  try {
    event(sender);
  } catch (...) {
    TApplication::HandleException();
  }
}
