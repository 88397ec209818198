#include "widgets/BackgroundWork.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "widgets/ProgressSchedule.h"
#include "widgets/TApplication.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"
#include "widgets/web/WebForm.h"

// The page has one thread: the work itself runs on it, and hands what takes long to a worker
// of its own, whose end it awaits in AwaitWork's loop. That loop is the one the window waits
// in while the work goes on.
namespace {

using namespace background;
using Clock = std::chrono::steady_clock;

// The client areas of the windows that belong to no other deaf while the work runs; their
// close boxes still answer, and the windows that belong to one take input as before.
class TBlockedFrames {
 public:
  TBlockedFrames() : frames_(web::UnownedFrames()) {
    for (const int frame : frames_) {
      web::BlockInput(frame, true);
      web_form_block(frame, 1, 1);
    }
  }
  ~TBlockedFrames() {
    for (const int frame : frames_) {
      web_form_block(frame, 0, 0);
      web::BlockInput(frame, false);
    }
  }
  TBlockedFrames(const TBlockedFrames&) = delete;
  TBlockedFrames& operator=(const TBlockedFrames&) = delete;

  // The cancel button wants an ordinary pointer.
  void NotBusy() {
    for (const int frame : frames_) web_form_block(frame, 1, 0);
  }

 private:
  std::vector<int> frames_;
};

// One RunInBackground: its stop request and, once the work outlasts kQuickWork, the blocked
// frames and the progress dialog.
struct TRunningWork {
  Clock::time_point start = Clock::now();
  const std::function<TWorkProgress()>& progress;
  const std::function<void()>& update;
  std::atomic<bool> stop{false};
  std::unique_ptr<TBlockedFrames> blocked;
  TProgressSchedule schedule;
  std::function<void()> command;  // the dialog's second button's, from the first progress
  int handler = 0;
  int dialog = 0;
  int position = -1;

  TRunningWork(const std::function<TWorkProgress()>& progress, const std::function<void()>& update)
      : progress(progress), update(update) {}
  TRunningWork(const TRunningWork&) = delete;
  TRunningWork& operator=(const TRunningWork&) = delete;
  ~TRunningWork() {
    if (dialog != 0) web_progress_close(dialog);
    if (handler != 0) web::Forget(handler);
  }

  long long Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }

  // Quick work keeps the window as it is, and what the user does meanwhile waits in the
  // queue, as it would behind a busy desktop window.
  bool Quick() const { return Clock::now() - start < kQuickWork; }

  void Block() {
    blocked = std::make_unique<TBlockedFrames>();
    handler = web::Listen([this](web::TEventKind kind, int) {
      if (kind == web::TEventKind::Cancel) stop = true;
      if (kind == web::TEventKind::Command && command) RunCommand();
    });
  }

  // The dialog's second command, beside the work.
  void RunCommand() { CallUpdate(command); }

  // A tick of the wait: the windows that follow the work, then the progress dialog.
  void Tick() {
    const long long now = Elapsed();
    if (update && schedule.UpdateDue(now)) CallUpdate(update);
    if (!schedule.ProgressDue(now, stop)) return;
    const TWorkProgress shown = progress();
    if (dialog == 0) {
      const std::string& widest = shown.widest.empty() ? shown.text : shown.widest;
      command = shown.command;
      dialog = web_progress_show(handler, web::ActiveFrame(), TApplication::Title().c_str(),
                                 widest.c_str(), shown.cancel.c_str(),
                                 command ? shown.commandCaption.c_str() : "",
                                 shown.commandShortCut.c_str());
      blocked->NotBusy();
    }
    position = BarPosition(shown.fraction, position);
    web_progress_set(dialog, shown.text.c_str(), position);
  }
};

TRunningWork* current = nullptr;  // the innermost RunInBackground

}  // namespace

bool BackgroundWorkRunning() {
  return current != nullptr;
}

bool web::AwaitWork(const std::function<bool()>& done) {
  TRunningWork* const work = current;
  if (work == nullptr) {
    while (!done()) web::Sleep(kTickMs);
    return true;
  }
  while (work->Quick()) {
    if (done()) return true;
    if (work->stop) return false;
    web::Sleep(kTickMs);
  }
  if (!work->blocked) work->Block();
  bool ended = false;
  web::RunUntil(
      [&] {
        ended = done();
        if (ended || work->stop || web::QuitRequested()) return true;
        work->Tick();
        return false;
      },
      kTickMs);
  if (!ended) work->stop = true;  // cancelled, or the application is quitting
  return ended;
}

void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<TWorkProgress()>& progress,
                     const std::function<void()>& update) {
  TRunningWork running(progress, update);
  TRunningWork* const outer = std::exchange(current, &running);
  std::atomic<bool>* const outerStop = web::WorkStop();
  web::SetWorkStop(&running.stop);
  std::exception_ptr error;
  try {
    work(running.stop);
  } catch (...) {
    error = std::current_exception();
  }
  web::SetWorkStop(outerStop);
  current = outer;
  if (running.stop) throw EAbort();
  if (error) std::rethrow_exception(error);
}
