/*
 * Passes dialogs to the hook if one is set and to the native box otherwise. The hook and the icon
 * names are function-local statics, built at first use, so they are ready even for calls made
 * during static initialisation.
 */
#include "widgets/Dialogs.h"

#include <map>

#include <utility>

#include "widgets/Accessibility.h"
#include "widgets/Backend.h"
#include "widgets/TApplication.h"

namespace {

TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}

std::map<TDialogIcon, std::string>& IconNames() {
  static std::map<TDialogIcon, std::string> names;
  return names;
}

}  // namespace

TDialogHook SetDialogHook(TDialogHook hook) {
  // Setting an empty hook brings the native dialogs back.
  return std::exchange(Hook(), std::move(hook));
}

void ShowDialog(const TDialog& dialog) {
  if (Hook()) {
    Hook()(dialog);
    return;
  }
  ShowNativeDialog(dialog);
}

void ShowMessage(std::string_view text) {
  ShowDialog({TApplication::Title(), std::string(text), TDialogIcon::None});
}

void SetDialogIconName(TDialogIcon icon, std::string name) {
  IconNames()[icon] = std::move(name);
}

std::string DialogIconName(TDialogIcon icon) {
  const auto found = IconNames().find(icon);
  // Looks up with find, since operator[] would add an empty entry.
  return found != IconNames().end() ? found->second : std::string();
}
