#pragma once

// Shows the busy cursor while it lives: a command that computes on the window's thread keeps
// the window from answering until it ends.
class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};
