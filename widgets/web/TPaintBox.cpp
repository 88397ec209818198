/*
 * Paints a box by letting OnPaint draw on a temporary TWebCanvas and sending the recording to the
 * page. Invalidate() posts a task to the box's handler, which calls Paint when it arrives;
 * CopyPicture() calls Paint directly. State for each box sits in a map under its address.
 */
#include "widgets/TPaintBox.h"

#include <map>

#include "widgets/web/Controls.h"
#include "widgets/web/WebCanvas.h"
#include "widgets/web/WebForm.h"

namespace {

struct TBoxData {
  // Asked for its font at every paint, so a later SetFont takes effect at the next one.
  const TForm* form = nullptr;
  int handler = 0;
  bool pending = false;  // a paint is queued
  double width = 0;
  double height = 0;
  std::string name;
  std::string description;
};

std::map<const TPaintBox*, TBoxData>& Boxes() {
  static std::map<const TPaintBox*, TBoxData> boxes;
  return boxes;
}

}  // namespace

// Drawn when the loop next turns, once however often it was asked for meanwhile.
class TPaintBox::TPaintWidget {
 public:
  static void Paint(TPaintBox& box) {
    TBoxData& data = Boxes()[&box];
    // Cleared before OnPaint runs, so that an Invalidate() made while painting queues another
    // paint.
    data.pending = false;
    int rect[4] = {};
    web_form_rect(web::ElementOf(box), rect);
    TWebCanvas canvas(rect[2], rect[3], web::FontOf(*data.form));
    // Set only while OnPaint runs, because the canvas is a local of this call.
    box.canvas_ = &canvas;
    CallEvent(box.OnPaint, &box);
    box.canvas_ = nullptr;
    canvas.Flush(web::ElementOf(box));
  }
};

TPaintBox::TPaintBox(std::string name, TForm& parent)
    : TControl(name, web::Create(parent, web::TKind::PaintBox, name)) {
  TBoxData& data = Boxes()[this];
  // Clears whatever an earlier box at this address left, above all a `pending` that would block
  // Invalidate().
  data = {};
  data.form = &parent;
  data.handler =
      web::ListenFor(parent, [this](web::TEventKind, int) { TPaintWidget::Paint(*this); });
}

void TPaintBox::Invalidate() {
  TBoxData& data = Boxes()[this];
  if (data.pending) return;
  data.pending = true;
  web::Post(data.handler, web::TEventKind::Task);
}

void TPaintBox::CopyPicture() {
  TPaintWidget::Paint(*this);  // the canvas as drawn now, not as last queued
  web_canvas_copy(web::ElementOf(*this));
}

void TPaintBox::SetAccessibleName(std::string_view name) {
  TBoxData& data = Boxes()[this];
  data.name = std::string(name);
  // The page takes name and description together, so the one not being changed is sent again from
  // the map.
  web_set_accessible(web::ElementOf(*this), data.name.c_str(), data.description.c_str());
}

void TPaintBox::SetAccessibleDescription(std::string_view description) {
  TBoxData& data = Boxes()[this];
  data.description = std::string(description);
  web_set_accessible(web::ElementOf(*this), data.name.c_str(), data.description.c_str());
}

std::string TPaintBox::AccessibleDescription() const {
  return Boxes()[this].description;
}
