#include "widgets/qt/QtStart.h"

#include <fontconfig/fontconfig.h>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// A message Qt logged while starting, kept with copies of its context's strings.
struct THeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};

std::vector<THeldMessage> held;
QtMessageHandler previousHandler = nullptr;
std::string programName;  // the program file's name, without its folder

std::string DisplayVariables() {
  std::string set;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    set += (set.empty() ? "" : ", ") + std::string(name) + "=" + value;
  }
  return set;
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held.push_back({type, context.file != nullptr ? context.file : "",
                    context.function != nullptr ? context.function : "",
                    context.category != nullptr ? context.category : "", context.line, text});
    return;
  }
  // Qt gives up on its platform: everything it said is about the display it could not open.
  const std::string set = DisplayVariables();
  const std::string line = programName + ": needs a graphical display; " +
                           (set.empty() ? "none is set (DISPLAY and WAYLAND_DISPLAY are empty)"
                                        : "cannot open the one set (" + set + ")") +
                           "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::_Exit(1);  // no abort, no core file
}

}  // namespace

std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  // Started with no argv[0] (execve allows it), the running file tells the name.
  std::error_code error;
  programName = argc > 0 && argv[0] != nullptr && *argv[0] != '\0'
                    ? std::string(argv[0])
                    : std::filesystem::read_symlink("/proc/self/exe", error).string();
  programName.erase(0, programName.rfind('/') + 1);
  // Fontconfig reads its configuration (some fifty XML files) when the first text is measured,
  // which Qt does only once the display is open. Read it meanwhile, on a core of its own; Qt's
  // own call later finds it read. No text is measured before the join.
  std::thread fontConfiguration([] { FcInit(); });
  previousHandler = qInstallMessageHandler(HoldWhileStarting);
  auto qt = std::make_unique<QApplication>(argc, argv);
  fontConfiguration.join();
  qInstallMessageHandler(previousHandler);
  for (const THeldMessage& m : held) {
    const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                     m.category.c_str());
    qt_message_output(m.type, context, m.text);
  }
  held.clear();
  return qt;
}

void LoadQtTranslations() {
  auto* translator = new QTranslator(qApp);  // lives as long as Qt
  if (translator->load(QLocale(), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}
