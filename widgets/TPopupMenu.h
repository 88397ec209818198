#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "widgets/TObject.h"

class TControl;
class TForm;

// A context menu of the form's own commands. Attached to an edit field it follows the field's
// standard entries; attached to the form it opens on the window's background. Each item's
// shortcut, shown beside it, works wherever the focus is in the form's window.
class TPopupMenu : public TObject {
 public:
  explicit TPopupMenu(TForm& owner);
  ~TPopupMenu() override;
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  // `shortCut` in the portable form "Ctrl+Shift+H"; empty for none.
  void Add(std::string_view caption, std::string_view shortCut, TNotifyEvent onClick);
  void AttachTo(TControl& control);
  void AttachToBackground();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
