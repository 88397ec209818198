#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/Anchors.h"
#include "widgets/TControl.h"

// A layout that does not fit its form: a programming error, found when the form is built.
class ELayoutError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A layout file compiled into the program: its name for messages, and its text.
struct TLayoutResource {
  std::string_view name;
  std::string_view json;
};

// A top-level window whose controls come from a layout file. A derived form registers its
// control fields and its handlers by name, then loads its layout, which creates the controls,
// fills the fields and binds the events.
class TForm : public TObject {
 public:
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  std::string Caption() const;
  void SetCaption(std::string_view caption);
  // Shows the window at its stored place and size.
  void Show();
  // Shows the window beside `other`'s frame, covering none of it where the screen has room for
  // the minimum size (see PlaceBeside), at most at its designed size; when already shown,
  // brings it to the front where it is.
  void ShowBeside(const TForm& other);
  bool Visible() const;
  // Closes the window, as its title bar's close button does.
  void Close();

  // The control the layout created under `name`, or nullptr.
  TControl* FindComponent(std::string_view name) const;
  // The outer size the layout asks for, frame included, in the backend's pixels.
  TSize OuterSize() const { return outerSize_; }
  TNativeHandle* Handle() const;
  // Screen pixels per layout pixel, as the layout was applied.
  double Scale() const { return scale_; }
  // The smallest client area the user can size the window to, in screen pixels.
  void SetMinimumClientSize(TSize client);
  // Esc closes the window, wherever the focus is in it.
  void SetClosesOnEscape(bool closes);

  // Run after the window has closed; the application ends its message loop here.
  std::function<void()> OnClosed;
  // Run whenever the client area takes a new size, after the anchored controls have moved.
  std::function<void(TSize client)> OnResize;

  class TNativeForm;  // the backend's window; defined by each backend

 protected:
  TForm();
  // A window that belongs to `owner`: closing it ends nothing, and it goes when the program
  // ends. Otherwise it is an ordinary window of its own, with its own task-bar entry, kept in
  // front of no other.
  explicit TForm(TForm& owner);

  template <class TField>
  void RegisterField(const std::string& name, TField*& field) {
    fields_[name] = {std::string(TField::kClassName), [&field](TControl* control) {
                       field = dynamic_cast<TField*>(control);
                       return field != nullptr;
                     }};
  }

  template <class TDerived>
  void RegisterHandler(const std::string& name, void (TDerived::*handler)(TObject*)) {
    handlers_[name] = [this, handler](TObject* sender) {
      (static_cast<TDerived*>(this)->*handler)(sender);
    };
  }

  // Applies a layout compiled into the program; raises ELayoutError.
  void LoadLayout(const TLayoutResource& layout) { ApplyLayout(layout.json, layout.name); }
  // `source` names the layout in error messages.
  void ApplyLayout(std::string_view json, std::string_view source);

 private:
  struct TFieldSlot {
    std::string className;
    std::function<bool(TControl*)> bind;
  };

  struct TAnchored {
    TControl* control;
    TRect design;
    TAnchors anchors;
  };
  // Places the anchored controls for the client area's present size; the backend calls it.
  void ApplyAnchors(TSize client);

  // What each backend does for the layout loader.
  // Layout pixels to screen pixels for a window placed at (left, top).
  double DesignScale(int left, int top, int designDpi) const;
  void SetFont(const std::string& name, int pixelHeight);
  void Place(int left, int top, TSize outer);
  // `chain` in the order Tab visits it.
  void SetTabOrder(const std::vector<TControl*>& chain);

  std::unique_ptr<TNativeForm> native_;
  std::map<std::string, TFieldSlot, std::less<>> fields_;
  std::map<std::string, TNotifyEvent, std::less<>> handlers_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<TAnchored> anchored_;  // the controls that move or grow with the window
  TSize outerSize_;
  double scale_ = 1.0;
  TSize minimumClient_;
  bool closesOnEscape_ = false;
};
