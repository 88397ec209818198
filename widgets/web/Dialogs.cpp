#include "widgets/Backend.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

// The box on the page: a modal <dialog>, the rest of the page deaf until it is answered, the
// caller waiting in a nested loop as on a desktop.
void ShowNativeDialog(const TDialog& dialog) {
  bool answered = false;
  const int handler = web::Listen([&answered](web::TEventKind kind, int) {
    if (kind == web::TEventKind::Dismiss) answered = true;
  });
  web::BlockClosing(true);
  const int box = web_box_show(handler, dialog.caption.c_str(), dialog.text.c_str(),
                               dialog.icon == TDialogIcon::Error ? 1 : 0);
  web::RunUntil([&answered] { return answered || web::QuitRequested(); });
  web_destroy(box);
  web::BlockClosing(false);
  web::Forget(handler);
}
