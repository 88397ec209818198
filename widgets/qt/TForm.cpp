#include "widgets/TForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "widgets/FormatSettings.h"
#include "widgets/Placement.h"
#include "widgets/TApplication.h"
#include "widgets/TRadioGroup.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

class TForm::TNativeForm : public QWidget {
 public:
  explicit TNativeForm(TForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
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
    form_.ApplyAnchors({width(), height()});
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
    frameFitted_ = true;
    resize(QSize(form_.outerSize_.width, form_.outerSize_.height) - frame);
  }

  TForm& form_;
  bool frameFitted_ = false;
};

TForm::TForm() : native_(std::make_unique<TNativeForm>(*this)) {}

TForm::TForm(TForm& owner) : TForm() {
  native_->setParent(owner.native_.get(), Qt::Window);
  native_->setAttribute(Qt::WA_QuitOnClose, false);  // see RunInBackground
}

// The wrappers go first; the widgets are children of the form's widget and go with it.
TForm::~TForm() {
  controls_.clear();
}

TNativeHandle* TForm::Handle() const {
  return ToHandle(native_.get());
}

std::string TForm::Caption() const {
  return native_->windowTitle().toStdString();
}

void TForm::SetCaption(std::string_view caption) {
  native_->setWindowTitle(ToQString(caption));
}

void TForm::Show() {
  // The designed place where the window fits on its screen; otherwise moved, at the same size,
  // just enough to fit.
  const QPoint place = native_->pos();
  QScreen* screen = QGuiApplication::screenAt(place);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    const TRect fitted = FitOnto({place.x(), place.y(), outerSize_.width, outerSize_.height},
                                 {area.x(), area.y(), area.width(), area.height()});
    native_->move(fitted.left, fitted.top);
  }
  native_->show();
  native_->raise();
  native_->activateWindow();
}

void TForm::ShowBeside(const TForm& other) {
  if (!native_->isVisible()) {
    const QRect beside = other.native_->frameGeometry();
    QScreen* screen = other.native_->screen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : beside;
    const TRect placed =
        PlaceBeside({beside.x(), beside.y(), beside.width(), beside.height()}, outerSize_.width,
                    outerSize_.height, {area.x(), area.y(), area.width(), area.height()});
    native_->move(placed.left, placed.top);
    native_->show();
  }
  native_->raise();
  native_->activateWindow();
}

bool TForm::Visible() const {
  return native_->isVisible();
}

void TForm::Close() {
  native_->close();
}

double TForm::DesignScale(int left, int top, int designDpi) const {
  QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Qt already turns the screen's resolution into device pixels where it can; what remains in
  // the logical dpi is ours to scale by.
  return (screen != nullptr ? screen->logicalDotsPerInch() : 96.0) / designDpi;
}

// The layout's font where the system has it; otherwise the system's sans-serif face at the
// same pixel height.
void TForm::SetFont(const std::string& name, int pixelHeight) {
  const QString family = ToQString(name);
  QFont font = QFontDatabase::families().contains(family)
                   ? QFont(family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  native_->setFont(font);
}

void TForm::Place(int left, int top, TSize outer) {
  native_->move(left, top);
  native_->resize(outer.width, outer.height);
}

void TForm::SetTabOrder(const std::vector<TControl*>& chain) {
  QWidget* previous = nullptr;
  for (TControl* control : chain) {
    // The radio buttons of a group take the group's place in the tab order.
    std::vector<QWidget*> widgets;
    if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
      for (int i = 0; i < group->ItemCount(); ++i) widgets.push_back(QtItemButton(*group, i));
    } else {
      widgets.push_back(QtWidget(*control));
    }
    for (QWidget* next : widgets) {
      if (previous != nullptr) QWidget::setTabOrder(previous, next);
      previous = next;
    }
  }
}
