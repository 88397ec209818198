#include "widgets/BackgroundWork.h"

#include <chrono>
#include <utility>

#include "widgets/ProgressSchedule.h"
#include "widgets/TApplication.h"
#include "widgets/WorkerThread.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"
#include "widgets/web/WebForm.h"

namespace {

using namespace background;
using Clock = std::chrono::steady_clock;

bool running = false;  // touched on the window's thread only

// Every frame's client area deaf while the work runs; the frames' close boxes still answer.
class TBlockedFrames {
 public:
  TBlockedFrames() : frames_(web::Frames()) {
    web::BlockInput(true);
    for (const int frame : frames_) web_form_block(frame, 1, 1);
  }
  ~TBlockedFrames() {
    for (const int frame : frames_) web_form_block(frame, 0, 0);
    web::BlockInput(false);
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

}  // namespace

bool BackgroundWorkRunning() {
  return running;
}

void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<TWorkProgress()>& progress,
                     const std::function<void()>& update) {
  const Clock::time_point start = Clock::now();
  TWorkerThread worker(work);
  if (!worker.WaitFor(kQuickWork)) {
    const bool wasRunning = std::exchange(running, true);
    std::atomic<bool>* const outerStop = web::WorkStop();
    web::SetWorkStop(&worker.StopFlag());
    TBlockedFrames blocked;
    int dialog = 0;
    int position = -1;
    const int handler = web::Listen([&worker](web::TEventKind kind, int) {
      if (kind == web::TEventKind::Cancel) worker.Stop();
    });
    TProgressSchedule schedule;
    web::RunUntil(
        [&] {
          if (worker.Done() || web::QuitRequested()) return true;
          const auto now =
              std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
          if (update && schedule.UpdateDue(now)) CallUpdate(update);
          if (!schedule.ProgressDue(now, worker.Stopped())) return false;
          const TWorkProgress shown = progress();
          if (dialog == 0) {
            const std::string& widest = shown.widest.empty() ? shown.text : shown.widest;
            dialog = web_progress_show(handler, web::ActiveFrame(), TApplication::Title().c_str(),
                                       widest.c_str(), shown.cancel.c_str());
            blocked.NotBusy();
          }
          position = BarPosition(shown.fraction, position);
          web_progress_set(dialog, shown.text.c_str(), position);
          return false;
        },
        kTickMs);
    if (!worker.Done()) worker.Stop();  // the application is quitting
    worker.Join();
    if (dialog != 0) web_progress_close(dialog);
    web::Forget(handler);
    web::SetWorkStop(outerStop);
    running = wasRunning;
  }
  worker.Finish();
}
