#include "widgets/Clipboard.h"

#include <chrono>

#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

void SetClipboardText(std::string_view text) {
  web_clipboard_write(std::string(text).c_str());
}

TSize ClipboardPictureSize() {
  int size[2] = {};
  web_clipboard_picture_size(size);
  return {size[0], size[1]};
}

// The browser answers a read later, perhaps after asking the user; the window waits for it a
// while, and a read that never answers leaves its slot behind rather than freed.
std::string ClipboardText() {
  struct TSlot {
    char* text = nullptr;
    int done = 0;
  };
  auto* slot = new TSlot;
  web_clipboard_read(&slot->text, &slot->done);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (slot->done == 0) {
    if (std::chrono::steady_clock::now() > end) return {};
    web::Sleep(100);
  }
  std::string text = web::Take(slot->text);
  delete slot;
  return text;
}
