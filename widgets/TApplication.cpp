#include "widgets/TApplication.h"

#include <QApplication>
#include <QFileInfo>

#include "runtime/Exceptions.h"
#include "widgets/Dialogs.h"
#include "widgets/FormatSettings.h"
#include "widgets/QtText.h"

TApplication::TApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) ownQt_ = std::make_unique<QApplication>(argc, argv);
  // The loop ends when the main form closes, not when some last window does.
  QApplication::setQuitOnLastWindowClosed(false);
  ReadFormatSettings();
}

// The forms go before Qt does.
TApplication::~TApplication() {
  forms_.clear();
  ownQt_.reset();
}

void TApplication::Initialize() {
  QApplication::setApplicationName(ToQString(Title()));
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) {
    mainForm_ = form.get();
    mainForm_->OnClosed = [this] {
      if (running_) QCoreApplication::quit();
    };
  }
  forms_.push_back(std::move(form));
}

void TApplication::FailStartup(const char* what) {
  qFatal("%s: cannot create the window: %s", Title().c_str(), what);
}

int TApplication::Run() {
  if (mainForm_ == nullptr) return 0;
  mainForm_->Show();
  running_ = true;
  const int code = QApplication::exec();
  running_ = false;
  return code;
}

std::string TitleFromProgramPath(std::string_view path) {
  const QString name = QFileInfo(ToQString(path)).fileName().section('.', 0, 0);
  if (name.isEmpty()) return {};
  // The first character may be a surrogate pair; it stays as it is.
  const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return (name.left(first) + name.mid(first).toLower()).toStdString();
}

std::string TApplication::Title() {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath().toStdString());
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
    qCritical("%s: an error could not be reported", Title().c_str());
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
