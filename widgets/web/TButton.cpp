#include "widgets/TButton.h"

#include "widgets/BackgroundWork.h"
#include "widgets/web/Controls.h"
#include "widgets/web/WebForm.h"

// Enter and Space on a focused button press it in every browser; both arrive as a click.
TButton::TButton(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::Button, name,
                                 web::ListenFor(parent, [this](web::TEventKind, int) {
                                   if (!BackgroundWorkRunning()) CallEvent(OnClick, this);
                                 }))) {}

std::string TButton::Caption() const {
  return web::Take(web_get_text(web::ElementOf(*this)));
}

void TButton::SetCaption(std::string_view caption) {
  web_set_text(web::ElementOf(*this), std::string(caption).c_str());
}
