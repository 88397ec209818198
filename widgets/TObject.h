#pragma once

#include <functional>

// The root of the layer's objects: what an event handler receives as its sender.
class TObject {
 public:
  virtual ~TObject() = default;
};

// A handler bound to a control's event, such as a button's OnClick.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Runs `event` for `sender` and reports whatever escapes it through the application's default
// error report, so that no exception ever unwinds through the toolkit's event loop.
void CallEvent(const TNotifyEvent& event, TObject* sender) noexcept;
