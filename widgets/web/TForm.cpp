#include "widgets/TForm.h"

#include <algorithm>
#include <map>

#include "widgets/Placement.h"
#include "widgets/TApplication.h"
#include "widgets/TPaintBox.h"
#include "widgets/web/Dom.h"
#include "widgets/web/WebForm.h"

class TForm::TNativeForm {
 public:
  TNativeForm(TForm& form, bool owned) : form_(form), owned_(owned) {
    handler_ = web::Listen([this](web::TEventKind kind, int) {
      if (kind == web::TEventKind::Close) CloseFromTitleBar();
    });
    frame_ = web_form_create(handler_, owned ? 0 : 1);
    Registry()[frame_] = this;
  }
  ~TNativeForm() {
    for (const int handler : handlers_) web::Forget(handler);
    web::Forget(handler_);
    Registry().erase(frame_);
    web_destroy(frame_);
  }
  TNativeForm(const TNativeForm&) = delete;
  TNativeForm& operator=(const TNativeForm&) = delete;

  static std::map<int, TNativeForm*>& Registry() {
    static std::map<int, TNativeForm*> forms;
    return forms;
  }

  // Returns the client area the frame leaves.
  TSize Place(const TRect& outer) {
    place_ = outer;
    int client[2] = {};
    web_form_place(frame_, outer.left, outer.top, outer.width, outer.height, client);
    form_.ApplyAnchors({client[0], client[1]});
    return {client[0], client[1]};
  }

  void Show() {
    visible_ = true;
    shown_ = ++lastShown;
    web_form_show(frame_, 1);
    for (const auto& control : form_.controls_)
      if (auto* box = dynamic_cast<TPaintBox*>(control.get())) box->Invalidate();
  }

  void Close() {
    if (!visible_) return;
    visible_ = false;
    web_form_show(frame_, 0);
    CallEvent(
        [this](TObject*) {
          if (form_.OnClosed) form_.OnClosed();
        },
        &form_);
  }

  // A window that belongs to no other stops the background work with it, as on a desktop.
  void CloseFromTitleBar() {
    if (!owned_ && web::WorkStop() != nullptr) *web::WorkStop() = true;
    Close();
  }

  TForm& form_;
  bool owned_;
  int handler_ = 0;
  int frame_ = 0;
  std::vector<int> handlers_;
  std::string font_;
  std::string caption_;
  TRect place_;
  bool visible_ = false;
  int shown_ = 0;
  static inline int lastShown = 0;
};

namespace web {

namespace {

TForm::TNativeForm& NativeOf(const TForm& form) {
  return *TForm::TNativeForm::Registry().at(FrameOf(form));
}

TRect Viewport() {
  int area[4] = {};
  web_viewport(area);
  return {area[0], area[1], area[2], area[3]};
}

}  // namespace

int FrameOf(const TForm& form) {
  return ElementOf(form.Handle());
}

int ListenFor(const TForm& form, THandler handler) {
  const int id = Listen(std::move(handler), FrameOf(form));
  NativeOf(form).handlers_.push_back(id);
  return id;
}

std::string FontOf(const TForm& form) {
  return NativeOf(form).font_;
}

std::vector<int> UnownedFrames() {
  std::vector<int> frames;
  for (const auto& [frame, native] : TForm::TNativeForm::Registry())
    if (!native->owned_) frames.push_back(frame);
  return frames;
}

int ActiveFrame() {
  int frame = 0;
  int shown = 0;
  for (const auto& [id, native] : TForm::TNativeForm::Registry()) {
    if (native->visible_ && native->shown_ > shown) {
      frame = id;
      shown = native->shown_;
    }
  }
  return frame;
}

}  // namespace web

TForm::TForm() : native_(std::make_unique<TNativeForm>(*this, false)) {}

TForm::TForm(TForm& /*owner*/) : native_(std::make_unique<TNativeForm>(*this, true)) {}

// The controls go first; their receivers go with the frame.
TForm::~TForm() {
  controls_.clear();
}

TNativeHandle* TForm::Handle() const {
  return web::ToHandle(native_->frame_);
}

std::string TForm::Caption() const {
  return native_->caption_;
}

void TForm::SetCaption(std::string_view caption) {
  native_->caption_ = std::string(caption);
  web_form_caption(native_->frame_, native_->caption_.c_str());
}

void TForm::Show() {
  // The designed place where the frame fits in the page; otherwise moved, at the same size,
  // just enough to fit.
  native_->Place(FitOnto(native_->place_, web::Viewport()));
  native_->Show();
}

void TForm::ShowBeside(const TForm& other) {
  if (!native_->visible_) {
    int beside[4] = {};
    web_form_rect(web::FrameOf(other), beside);
    // The frame's title bar and border, measured by placing it at its designed size.
    const TSize client =
        native_->Place({beside[0], beside[1], outerSize_.width, outerSize_.height});
    const TSize frame{outerSize_.width - client.width, outerSize_.height - client.height};
    const TBesidePlace placed =
        PlaceBeside({beside[0], beside[1], beside[2], beside[3]},
                    {minimumClient_.width + frame.width, minimumClient_.height + frame.height},
                    outerSize_, web::Viewport());
    native_->Place(placed.rect);
  }
  native_->Show();
}

void TForm::SetMinimumClientSize(TSize client) {
  minimumClient_ = client;  // frames are sized by the program only, never below it
}

void TForm::SetClosesOnEscape(bool closes) {
  closesOnEscape_ = closes;
  web_form_escape(native_->frame_, closes ? 1 : 0);
}

bool TForm::Visible() const {
  return native_->visible_;
}

void TForm::Close() {
  native_->Close();
}

// CSS pixels are already the device's pixels over its pixel ratio, as a desktop's logical
// dpi is; only the layout's own resolution is ours to scale by.
double TForm::DesignScale(int /*left*/, int /*top*/, int designDpi) const {
  return 96.0 / designDpi;
}

void TForm::SetFont(const std::string& name, int pixelHeight) {
  native_->font_ = std::to_string(pixelHeight) + "px \"" + name + "\", \"DejaVu Sans\", sans-serif";
  web_form_font(native_->frame_, name.c_str(), pixelHeight);
}

void TForm::Place(int left, int top, TSize outer) {
  native_->Place({left, top, outer.width, outer.height});
}

void TForm::SetTabOrder(const std::vector<TControl*>& chain) {
  std::vector<int> ids;
  for (const TControl* control : chain) ids.push_back(web::ElementOf(*control));
  web_form_tab_order(ids.data(), static_cast<int>(ids.size()));
}
