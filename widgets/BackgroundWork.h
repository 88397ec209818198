#pragma once

#include <atomic>
#include <functional>
#include <string>

// What a long command shows of itself, read on the window's thread from state that its work
// publishes through atomics or a mutex.
struct TWorkProgress {
  std::string text;
  double fraction = 0.0;  // share done, 0 to 1
  // The widest text the work may show, lines included: the dialog takes its size once, so
  // that it neither grows nor drifts as the counts gain digits. Empty: sized to `text`.
  std::string widest;
  std::string cancel;   // the caption of the dialog's button that stops the work
  std::string barName;  // what screen readers call the progress bar
  // A second button of the dialog, with its shortcut ("Ctrl+Shift+H"), for a command that may
  // run while the work goes on (showing its state); none where `command` is empty. Taken from
  // the first progress, as the dialog is made.
  std::string commandCaption;
  std::string commandShortCut;
  std::function<void()> command;
};

// Runs `work` on a thread of its own while the window's thread waits in an event loop that
// keeps every window painted but passes no input to them, so no other command can start.
// Work that lasts more than half a second shows a progress dialog (the application title as
// caption, `progress()` polled ten times a second, a button captioned as the first progress
// says). That button, Esc, closing the dialog or closing one of the blocked windows sets
// `stop`, which the work must read often and then end; closing a window that belongs to
// another (TForm(owner)) does not. Returns once the work has ended and its thread is joined.
// Rethrows what the work threw; raises EAbort when it was stopped. `work` must not touch a
// window or control. `update`, when given, runs on the window's thread ten times a second
// while the work goes on, for windows that show its state.
void RunInBackground(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<TWorkProgress()>& progress,
                     const std::function<void()>& update = {});

// True while RunInBackground waits; commands that arrive then are dropped.
bool BackgroundWorkRunning();
