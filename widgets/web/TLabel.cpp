/*
 * Passes the label's text, wrapping and measuring straight to its page element and keeps no state
 * here.
 */
#include "widgets/TLabel.h"

#include "widgets/web/Controls.h"

TLabel::TLabel(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::Label, name)) {}

std::string TLabel::Caption() const {
  return web::Take(web_get_text(web::ElementOf(*this)));
}

void TLabel::SetCaption(std::string_view caption) {
  web_set_text(web::ElementOf(*this), std::string(caption).c_str());
}

// Ties the label to `control`, which is dereferenced and so must not be null.
void TLabel::SetFocusControl(TControl* control) {
  web_label_for(web::ElementOf(*this), web::ElementOf(*control));
}

void TLabel::SetWordWrap(bool wrap) {
  web_label_wrap(web::ElementOf(*this), wrap ? 1 : 0);
}

// Asks the page for the height at `width`, without setting that width here.
int TLabel::HeightForWidth(int width) const {
  return web_label_height(web::ElementOf(*this), width);
}
