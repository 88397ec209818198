#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/Anchors.h"
#include "widgets/TControl.h"

class QByteArray;
class QWidget;

// A layout that does not fit its form: a programming error, found when the form is built.
class ELayoutError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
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
  // Shows the window beside `other`'s frame, on the right where the screen has room, else on
  // the left; when already shown, brings it to the front where it is.
  void ShowBeside(const TForm& other);
  bool Visible() const;
  // Closes the window, as its title bar's close button does.
  void Close();

  // The control the layout created under `name`, or nullptr.
  TControl* FindComponent(std::string_view name) const;
  // The outer size the layout asks for, frame included, in Qt's device-independent pixels.
  QSize OuterSize() const { return outerSize_; }
  QWidget* Widget() const;

  // Run after the window has closed; the application ends its message loop here.
  std::function<void()> OnClosed;

 protected:
  TForm();
  // A window that belongs to `owner`: it stays in front of it, goes with it, and closing it
  // ends nothing.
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

  // Reads the layout file (a path or a ":/" resource) and applies it; raises ELayoutError.
  void LoadLayout(const QString& path);
  // `source` names the layout in error messages.
  void ApplyLayout(const QByteArray& json, const QString& source);

 private:
  class TFormWidget;
  struct TFieldSlot {
    std::string className;
    std::function<bool(TControl*)> bind;
  };

  std::unique_ptr<TFormWidget> widget_;
  std::map<std::string, TFieldSlot, std::less<>> fields_;
  std::map<std::string, TNotifyEvent, std::less<>> handlers_;
  struct TAnchored {
    TControl* control;
    TBounds design;
    TAnchors anchors;
  };
  void ApplyAnchors();

  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<TAnchored> anchored_;  // the controls that move or grow with the window
  QSize outerSize_;
};
