/*
 * Holds what the controls share: a name, a page element reached through the handle, and the
 * conversion of the page's strings.
 */
#include "widgets/TControl.h"

#include <cstdlib>

#include "widgets/TPaintBox.h"
#include "widgets/web/Dom.h"

TControl::TControl(std::string name, TNativeHandle* handle)
    : name_(std::move(name)), handle_(handle) {}

void TControl::SetBounds(int left, int top, int width, int height) {
  web_set_bounds(web::ElementOf(*this), left, top, width, height);
  // A canvas loses its picture when resized.
  if (auto* box = dynamic_cast<TPaintBox*>(this)) box->Invalidate();
}

// Frees `text`, so it must come from malloc and be passed once only; null gives an empty string.
std::string web::Take(char* text) {
  if (text == nullptr) return {};
  std::string taken(text);
  std::free(text);
  return taken;
}
