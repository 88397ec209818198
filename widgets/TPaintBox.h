#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "widgets/Canvas.h"
#include "widgets/TControl.h"

class TForm;

// A surface the form draws on itself: OnPaint runs whenever the system wants the picture (shown,
// uncovered, resized, Invalidate), with Canvas() valid during the call.
class TPaintBox : public TControl {
 public:
  static constexpr std::string_view kClassName = "TPaintBox";
  TPaintBox(std::string name, TForm& parent);
  std::string_view ClassName() const override { return kClassName; }

  // The canvas of the paint in progress; nullptr outside OnPaint.
  TCanvas* Canvas() const { return canvas_; }
  // Asks for the picture to be drawn again.
  void Invalidate();
  // Puts the picture, as OnPaint draws it at the box's present size, on the system clipboard
  // as an image.
  void CopyPicture();
  // What screen readers say of the picture: a short name and what it shows.
  void SetAccessibleName(std::string_view name);
  void SetAccessibleDescription(std::string_view description);
  std::string AccessibleDescription() const;

  TNotifyEvent OnPaint;

 private:
  class TPaintWidget;
  friend class TPaintWidget;
  TCanvas* canvas_ = nullptr;
};
