#pragma once

#include <string>
#include <string_view>

#include "widgets/TObject.h"

// The backend's own control, opaque to the window.
struct TNativeHandle;

class TForm;

// A control placed on a form by its layout. The form's native window owns the control's.
class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return name_; }
  // The class name the layout uses for this control ("TEdit").
  virtual std::string_view ClassName() const = 0;
  // Place and size in the form's client area, in the screen's pixels.
  virtual void SetBounds(int left, int top, int width, int height);
  TNativeHandle* Handle() const { return handle_; }

 protected:
  TControl(std::string name, TNativeHandle* handle);

 private:
  std::string name_;
  TNativeHandle* handle_;
};
