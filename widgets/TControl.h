#pragma once

#include <string>
#include <string_view>

#include "widgets/TObject.h"

class QWidget;

// A control placed on a form by its layout. The form's Qt widget owns the control's widget.
class TControl : public TObject {
 public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return name_; }
  // The class name the layout uses for this control ("TEdit").
  virtual std::string_view ClassName() const = 0;
  QWidget* Widget() const { return widget_; }

 protected:
  TControl(std::string name, QWidget* widget);

 private:
  std::string name_;
  QWidget* widget_;
};
