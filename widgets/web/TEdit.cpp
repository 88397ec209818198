/*
 * Keeps no copy of the edit's text: each read asks the page element, so Text() follows what the
 * user types.
 */
#include "widgets/TEdit.h"

#include "widgets/web/Controls.h"

TEdit::TEdit(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::Edit, name)) {}

std::string TEdit::Text() const {
  return web::Take(web_get_text(web::ElementOf(*this)));
}

void TEdit::SetText(std::string_view text) {
  web_set_text(web::ElementOf(*this), std::string(text).c_str());
}

void TEdit::Clear() {
  SetText("");
}
