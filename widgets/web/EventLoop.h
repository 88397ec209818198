#pragma once

// The window's message loop on the page's own thread: DOM events that the page posts
// (web_post) and timers. A wait suspends the C++ stack (Asyncify) and hands the thread back to
// the browser until an event, a message of the computation's worker or the time comes, so
// that the window's modal loops keep their synchronous calls. Not for the window.
#include <atomic>
#include <functional>

namespace web {

// What web_post's `kind` means; dom.js has the same numbers.
enum class TEventKind {
  Click = 1,    // a button pressed
  Close = 2,    // a frame's close box
  Select = 3,   // a list's row chosen, `value` the row
  Menu = 4,     // a menu item or its shortcut, `value` the item
  Dismiss = 5,  // a box's OK, Esc or close box
  Cancel = 6,   // the progress dialog's cancel button, Esc or close box
  Resize = 7,
  Locale = 8,    // the browser's language changed
  Task = 9,      // work queued by the window thread itself
  Command = 10,  // the progress dialog's second button or its shortcut, heard while input waits
};

using THandler = std::function<void(TEventKind kind, int value)>;

// A receiver of events, by number, for the page to name; `handler` runs on the window thread.
// `frame`: the frame whose input it hears, or 0 for none (dialogs, the page).
int Listen(THandler handler, int frame = 0);
void Forget(int id);

// Runs `task` on the window thread at the next turn of the loop.
void Queue(std::function<void()> task);
// Sends `handler` an event from the window thread itself, handled at the next turn.
void Post(int handler, TEventKind kind, int value = 0);

// Dispatches what arrives, waiting at most `ms` for the first event; gives the browser a turn
// even for 0.
void ProcessEvents(int ms);
// Gives the browser the thread for at most `ms` without dispatching anything: it ends early
// when the page posts an event or the worker a message.
void Sleep(int ms);
// Dispatches until `done` is true (checked after every event and every tick of `tickMs`).
void RunUntil(const std::function<bool()>& done, int tickMs = 10);

// A repeating timer of the loop; a tick never starts while one of the same timer runs.
int StartTimer(int ms, std::function<void()> tick);
void StopTimer(int id);

// Input (clicks, choices, menus) to `frame` is dropped while background work blocks it, and
// to every frame, closing included, while a modal box waits, as a desktop drops it to windows
// behind one. Counts nest.
void BlockInput(int frame, bool blocked);
void BlockClosing(bool blocked);

// While background work runs, its stop request: closing a frame that belongs to no other
// sets it, and so does the progress dialog's cancel.
void SetWorkStop(std::atomic<bool>* stop);
std::atomic<bool>* WorkStop();

// Waits, on the window's thread, until `done` is true or the work is stopped (then false),
// for work that RunInBackground runs and that has handed its computing to a worker: the
// window stays painted and, after the first moments, shows the work's progress.
bool AwaitWork(const std::function<bool()>& done);

// The application's loop ends; nested loops that wait see it too.
void RequestQuit();
bool QuitRequested();
void ClearQuit();

}  // namespace web
