/*
 * Drives a form from the events of its Qt widget: closing runs OnClosed, a locale change rereads
 * the format settings, and each resize places the anchored controls again. The form's size is an
 * outer size while Qt resizes the client area, so the frame is subtracted once, at the first show,
 * move or resize event that finds it known.
 */
#include "widgets/TForm.h"

#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "widgets/FormatSettings.h"
#include "widgets/QtText.h"
#include "widgets/TApplication.h"

class TForm::TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    // A refused close runs nothing. CallEvent catches what OnClosed throws, as an exception must
    // not pass through Qt's event dispatch; Run makes the check for an empty handler, which
    // CallEvent cannot see inside the lambda.
    if (event->isAccepted()) CallEvent([this](TObject*) { Run(form_.OnClosed); }, &form_);
  }

  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) ReadFormatSettings();
  }

  // The frame's size is known only once the window manager has framed the window (at once
  // offscreen, a little later on X11), so the client area shrinks then to keep the outer size.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    FitFrame();
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    FitFrame();
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    FitFrame();
    form_.ApplyAnchors();
  }

 private:
  static void Run(const std::function<void()>& f) {
    if (f) f();
  }

  void FitFrame() {
    if (frameFitted_ || !isVisible()) return;
    const QSize frame = frameGeometry().size() - size();
    // A title bar alone is a frame too.
    if (frame.width() <= 0 && frame.height() <= 0) return;  // no frame (yet)
    // Set before the resize, which can bring resizeEvent and so this method back at once. An outer
    // size of 400 x 300 with a frame of 2 x 30 gives a client area of 398 x 270.
    frameFitted_ = true;
    resize(form_.outerSize_ - frame);
  }

  TForm& form_;
  bool frameFitted_ = false;
};

TForm::TForm() : widget_(std::make_unique<TFormWidget>(*this)) {}

TForm::TForm(TForm& owner) : TForm() {
  // Without Qt::Window, a widget with a parent would be drawn inside it instead of as a window of
  // its own.
  widget_->setParent(owner.Widget(), Qt::Window);
  widget_->setAttribute(Qt::WA_QuitOnClose, false);
}

// The wrappers go first; the widgets are children of the form's widget and go with it.
TForm::~TForm() {
  controls_.clear();
}

QWidget* TForm::Widget() const {
  return widget_.get();
}

std::string TForm::Caption() const {
  return widget_->windowTitle().toStdString();
}

void TForm::SetCaption(std::string_view caption) {
  widget_->setWindowTitle(ToQString(caption));
}

void TForm::Show() {
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

void TForm::ShowBeside(const TForm& other) {
  if (!widget_->isVisible()) {
    const QRect beside = other.Widget()->frameGeometry();
    const QSize size = widget_->frameGeometry().size();
    QScreen* screen = other.Widget()->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : beside;
    constexpr int kGap = 8;
    // QRect::right() is the last pixel inside, hence the + 1: a frame at 100, 400 wide, has
    // right() 499 and puts this window at 508. If it would pass the screen's edge there, the left
    // side is taken, no further out than the screen's left edge.
    QPoint place(beside.right() + 1 + kGap, beside.top());
    if (place.x() + size.width() > room.right() + 1)
      place.setX(std::max(room.left(), beside.left() - kGap - size.width()));
    // The inner max keeps the upper bound from falling below the lower one for a window taller
    // than the screen, which then starts at the top.
    place.setY(
        std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    widget_->move(place);
  }
  Show();
}

bool TForm::Visible() const {
  return widget_->isVisible();
}

void TForm::ApplyAnchors() {
  const QSize client = widget_->size();
  for (const TAnchored& a : anchored_) {
    // Starts from the design bounds each time, not from the present ones, so rounding does not add
    // up over many resizes.
    const TBounds b = AnchoredBounds(a.design, a.anchors, outerSize_.width(), outerSize_.height(),
                                     client.width(), client.height());
    a.control->Widget()->setGeometry(b.left, b.top, b.width, b.height);
  }
}

void TForm::Close() {
  widget_->close();
}

// The name must match exactly, case included; if two controls share it, the earlier one in
// controls_ is returned.
TControl* TForm::FindComponent(std::string_view name) const {
  for (const auto& control : controls_)
    if (control->Name() == name) return control.get();
  return nullptr;
}

void TForm::LoadLayout(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw ELayoutError("layout " + path.toStdString() + ": cannot be read");
  ApplyLayout(file.readAll(), path);
}
