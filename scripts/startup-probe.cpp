// Preloaded into a Qt program by scripts/measure-startup and scripts/compare-startup: ends the
// process right after its first window has been exposed and painted.
// With STARTUP_PROBE_OUT set it first appends one line to that file:
//   <µs from STARTUP_PROBE_T0 to the first paint> <peak RSS at the first paint, kB>
//   <peak RSS at the end, kB> <Edit4's text or ->
// and with STARTUP_PROBE_COMPUTE="<function> <lower> <upper> <accuracy>" (function 0, 1, 2 for
// x, cos x, sin x; numbers with a full stop) it computes in between as a person would: fills
// the calculator's fields, chooses the function and the first method and presses Button1.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long long NowMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

template <class T>
T* Find(const char* name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = top->findChild<T*>(QString::fromLatin1(name))) return found;
  return nullptr;
}

// Types and presses as a person would; Button1's click returns once the sums have ended.
QString Compute(const QString& inputs) {
  const QStringList parts = inputs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  auto* group = Find<QGroupBox>("RadioGroup1");
  auto* method = Find<QGroupBox>("RadioGroup2");
  auto* button = Find<QAbstractButton>("Button1");
  auto* result = Find<QLineEdit>("Edit4");
  if (parts.size() != 4 || group == nullptr || method == nullptr || button == nullptr ||
      result == nullptr)
    return {};
  const QString point = QLocale::system().decimalPoint();
  for (int i = 1; i <= 3; ++i) {
    auto* edit = Find<QLineEdit>(QStringLiteral("Edit%1").arg(i).toLatin1().constData());
    if (edit == nullptr) return {};
    edit->setText(QString(parts[i]).replace(QLatin1Char('.'), point));
  }
  const auto functions = group->findChildren<QAbstractButton*>();
  const auto methods = method->findChildren<QAbstractButton*>();
  const int function = parts[0].toInt();
  if (function < 0 || function >= functions.size() || methods.isEmpty()) return {};
  functions[function]->setChecked(true);
  methods[0]->setChecked(true);
  button->click();
  return result->text();
}

void Report(long long paintedAt, long rssAtPaint) {
  const char* out = std::getenv("STARTUP_PROBE_OUT");
  if (out == nullptr) _exit(0);
  const char* t0 = std::getenv("STARTUP_PROBE_T0");
  const char* inputs = std::getenv("STARTUP_PROBE_COMPUTE");
  QString result;
  if (inputs != nullptr && *inputs != '\0') {
    result = Compute(QString::fromUtf8(inputs));
    if (result.isEmpty()) _exit(3);  // no answer: the run does not count
  }
  std::FILE* file = std::fopen(out, "a");
  if (file == nullptr) _exit(4);
  std::fprintf(file, "%lld %ld %ld %s\n", paintedAt - (t0 != nullptr ? std::atoll(t0) : 0),
               rssAtPaint, PeakRssKb(),
               result.isEmpty() ? "-" : result.toUtf8().constData());
  std::fclose(file);
  _exit(0);
}

struct Probe : QObject {
  bool eventFilter(QObject* o, QEvent* e) override {
    // The zero timer fires once the expose, and so the first paint, has been handled.
    if (!fired_ && e->type() == QEvent::Expose && o->isWindowType() &&
        static_cast<QWindow*>(o)->isExposed()) {
      fired_ = true;
      QTimer::singleShot(0, [] { Report(NowMicroseconds(), PeakRssKb()); });
    }
    return false;
  }
  bool fired_ = false;
};

void Install() { QCoreApplication::instance()->installEventFilter(new Probe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
