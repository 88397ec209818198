/*
 * Runs Qt for the program, from its start through the event loop to its end. An application object
 * that exists already is used as it is; only one started here is destroyed with this object.
 */
#include "widgets/TApplication.h"

#include <QApplication>

#include "widgets/Backend.h"
#include "widgets/FormatSettings.h"
#include "widgets/qt/QtStart.h"
#include "widgets/qt/QtText.h"

// Stays empty when Qt was running before, so the destructor's reset then does nothing.
struct TApplication::TNative {
  std::unique_ptr<QApplication> ownQt;
};

TApplication::TApplication(int& argc, char** argv) : native_(std::make_unique<TNative>()) {
  if (QCoreApplication::instance() == nullptr) {
    native_->ownQt = StartQt(argc, argv);
    LoadQtTranslations();
  }
  // The loop ends when the main form closes, not when some last window does.
  QApplication::setQuitOnLastWindowClosed(false);
  ReadFormatSettings();
}

// The forms go before Qt does.
TApplication::~TApplication() {
  forms_.clear();
  native_->ownQt.reset();
}

void TApplication::Initialize() {
  QApplication::setApplicationName(ToQString(Title()));
}

void TApplication::Quit() {
  QCoreApplication::quit();
}

void TApplication::FailStartup(const char* what) {
  // qFatal ends the process after logging, so control does not come back to the caller.
  qFatal("%s: cannot create the window: %s", Title().c_str(), what);
}

int TApplication::Run() {
  // Without a main form nothing would end the loop by closing, so it is not entered.
  if (mainForm_ == nullptr) return 0;
  mainForm_->Show();
  running_ = true;
  const int code = QApplication::exec();
  running_ = false;
  return code;
}

std::string ProgramPath() {
  return QCoreApplication::applicationFilePath().toStdString();
}

std::string LowerCase(std::string_view text) {
  return ToQString(text).toLower().toStdString();
}
