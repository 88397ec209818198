#pragma once

// Creating a control's element on its form. Not for the window.
#include <string>

#include "widgets/TForm.h"
#include "widgets/web/Dom.h"

namespace web {

inline TNativeHandle* Create(TForm& parent, TKind kind, const std::string& name, int handler = 0) {
  return ToHandle(web_control_create(ElementOf(parent.Handle()), static_cast<int>(kind),
                                     name.c_str(), handler));
}

}  // namespace web
