#include "widgets/web/EventLoop.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <vector>

// dom.js: suspends until a post, a worker's message or `ms` (Asyncify).
extern "C" void web_wait(int ms);

namespace web {

namespace {

using Clock = std::chrono::steady_clock;

struct TEvent {
  int handler;
  TEventKind kind;
  int value;
  std::function<void()> task;
};

// Filled by web_post, which the page calls between the loop's waits.
std::deque<TEvent> queue;
struct TListener {
  THandler handler;
  int frame;
};
std::map<int, TListener> handlers;
int nextHandler = 1;
struct TTimer {
  int ms;
  Clock::time_point due;
  std::function<void()> tick;
  bool running = false;
};
std::map<int, TTimer> timers;
int nextTimer = 1;
std::map<int, int> inputBlocks;  // by frame
int closeBlocks = 0;
bool quit = false;

bool Dropped(TEventKind kind, int frame) {
  switch (kind) {
    case TEventKind::Click:
    case TEventKind::Select:
    case TEventKind::Menu:
      return closeBlocks > 0 || inputBlocks.count(frame) != 0;
    case TEventKind::Close:
      return closeBlocks > 0;
    default:
      return false;
  }
}

void Dispatch(const TEvent& event) {
  if (event.task) {
    event.task();
    return;
  }
  const auto found = handlers.find(event.handler);
  if (found == handlers.end() || Dropped(event.kind, found->second.frame)) return;
  const THandler handler = found->second.handler;  // it may forget itself
  handler(event.kind, event.value);
}

// Runs the timers that are due; returns the time until the next one.
Clock::duration RunTimers() {
  const Clock::time_point now = Clock::now();
  std::vector<int> due;
  for (const auto& [id, timer] : timers)
    if (!timer.running && timer.due <= now) due.push_back(id);
  for (const int id : due) {
    auto found = timers.find(id);
    if (found == timers.end()) continue;
    found->second.running = true;
    found->second.due = now + std::chrono::milliseconds(found->second.ms);
    const std::function<void()> tick = found->second.tick;
    tick();
    found = timers.find(id);
    if (found != timers.end()) found->second.running = false;
  }
  Clock::duration wait = std::chrono::hours(1);
  const Clock::time_point after = Clock::now();
  for (const auto& [id, timer] : timers)
    if (!timer.running) wait = std::min(wait, timer.due - after);
  return std::max(wait, Clock::duration::zero());
}

int Milliseconds(Clock::duration duration) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(duration).count();
  return static_cast<int>(std::clamp<decltype(ms)>(ms, 0, 3600 * 1000));
}

// One turn: the due timers, then the events queued, waiting for one at most `limit`. The
// browser gets the thread at every turn, so that it paints and delivers its events.
void Turn(Clock::duration limit) {
  const Clock::duration untilTimer = RunTimers();
  web_wait(queue.empty() ? Milliseconds(std::min(limit, untilTimer)) : 0);
  std::deque<TEvent> events;
  events.swap(queue);
  for (const TEvent& event : events) Dispatch(event);
}

}  // namespace

int Listen(THandler handler, int frame) {
  handlers[nextHandler] = {std::move(handler), frame};
  return nextHandler++;
}

void Forget(int id) {
  handlers.erase(id);
}

void Queue(std::function<void()> task) {
  queue.push_back({0, TEventKind::Task, 0, std::move(task)});
}

void Post(int handler, TEventKind kind, int value) {
  queue.push_back({handler, kind, value, {}});
}

void ProcessEvents(int ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  Turn(std::chrono::milliseconds(ms));
  while (Clock::now() < end) Turn(end - Clock::now());
}

void Sleep(int ms) {
  web_wait(ms);
}

void RunUntil(const std::function<bool()>& done, int tickMs) {
  while (!done()) Turn(std::chrono::milliseconds(tickMs));
}

int StartTimer(int ms, std::function<void()> tick) {
  timers[nextTimer] = {ms, Clock::now() + std::chrono::milliseconds(ms), std::move(tick)};
  return nextTimer++;
}

void StopTimer(int id) {
  timers.erase(id);
}

void BlockInput(int frame, bool blocked) {
  const int blocks = (inputBlocks[frame] += blocked ? 1 : -1);
  if (blocks <= 0) inputBlocks.erase(frame);
}

void BlockClosing(bool blocked) {
  closeBlocks += blocked ? 1 : -1;
}

namespace {
std::atomic<bool>* workStop = nullptr;
}  // namespace

void SetWorkStop(std::atomic<bool>* stop) {
  workStop = stop;
}

std::atomic<bool>* WorkStop() {
  return workStop;
}

void RequestQuit() {
  quit = true;
}

bool QuitRequested() {
  return quit;
}

void ClearQuit() {
  quit = false;
}

}  // namespace web

// Called by dom.js between the loop's waits: only the queue is touched there.
extern "C" EMSCRIPTEN_KEEPALIVE void web_post(int handler, int kind, int value) {
  web::Post(handler, static_cast<web::TEventKind>(kind), value);
}
