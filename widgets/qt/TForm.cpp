#include "widgets/TForm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include "widgets/FormatSettings.h"
#include "widgets/Placement.h"
#include "widgets/TApplication.h"
#include "widgets/TRadioGroup.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

namespace {

// Marks a form's own widget, which screen readers are told is a window (a frame), not a
// plain container.
constexpr const char* kFormProperty = "widgets.form";

QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType() || !object->property(kFormProperty).isValid())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

class TForm::TNativeForm : public QWidget {
 public:
  explicit TNativeForm(TForm& form) : form_(form) {
    static const bool installed = (QAccessible::installFactory(FormAccessible), true);
    (void)installed;
    setProperty(kFormProperty, true);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // The windows that belong to this one go with it.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget != this && widget->property(kOwnerProperty).value<QObject*>() == this)
        widget->close();
    CallEvent([this](TObject*) { Run(form_.OnClosed); }, &form_);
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

 public:
  bool frameFitted_ = false;
};

TForm::TForm() : native_(std::make_unique<TNativeForm>(*this)) {}

// No parent widget: a window with one is kept in front of it by the window manager.
TForm::TForm(TForm& owner) : TForm() {
  native_->setProperty(kOwnerProperty, QVariant::fromValue<QObject*>(owner.native_.get()));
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
    // This window's frame is known only once shown: the other's stands for it.
    const QSize frame = beside.size() - other.native_->size();
    const TBesidePlace placed =
        PlaceBeside({beside.x(), beside.y(), beside.width(), beside.height()},
                    {minimumClient_.width + frame.width(), minimumClient_.height + frame.height()},
                    outerSize_, {area.x(), area.y(), area.width(), area.height()});
    outerSize_ = {placed.rect.width, placed.rect.height};
    native_->frameFitted_ = false;
    native_->move(placed.rect.left, placed.rect.top);
    native_->resize(outerSize_.width - frame.width(), outerSize_.height - frame.height());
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

void TForm::SetMinimumClientSize(TSize client) {
  minimumClient_ = client;
  native_->setMinimumSize(client.width, client.height);
}

void TForm::SetClosesOnEscape(bool closes) {
  closesOnEscape_ = closes;
  if (!closes) return;
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), native_.get());
  QObject::connect(shortcut, &QShortcut::activated, native_.get(), [this] { Close(); });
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
