#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "widgets/Accessibility.h"
#include "widgets/Backend.h"
#include "widgets/Placement.h"
#include "widgets/qt/DialogPlace.h"
#include "widgets/qt/InputBlocker.h"
#include "widgets/qt/QtText.h"

namespace {

// The window a new dialog belongs to: the active one, or else the first one shown.
QWidget* Owner() {
  if (QWidget* active = QApplication::activeWindow()) return active->window();
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && qobject_cast<QDialog*>(widget) == nullptr) return widget;
  return nullptr;
}

class TMessageBox : public QMessageBox {
 public:
  TMessageBox(const TDialog& dialog, QWidget* owner)
      : QMessageBox(dialog.icon == TDialogIcon::Error ? Critical : NoIcon,
                    ToQString(dialog.caption), ToQString(dialog.text), Ok, owner),
        owner_(owner),
        area_((owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen())
                  ->availableGeometry()) {
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::NonModal);  // input is blocked by TInputBlocker instead
    // After the modality, which resets them. No minimise or maximise: a hidden box would leave
    // the program deaf.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QAbstractButton* ok = button(Ok);
    ok->setText("OK");  // Qt's translations would rename it
    ok->setIcon(QIcon());
    ReplaceLabel();
    WidenForCaption();
    // The icon has a name for screen readers, as the window gives it.
    if (auto* icon = findChild<QLabel*>("qt_msgboxex_icon_label"))
      icon->setAccessibleName(ToQString(DialogIconName(dialog.icon)));
    // The size Qt gives the box when it shows, given now: a window manager that sees a fixed
    // size from the start offers no maximise button.
    layout()->activate();
    setFixedSize(layout()->totalMinimumSize());
    CentreDialog(this, owner, area_);  // on the screen
  }

 protected:
  // Ctrl+C copies the selected part of the text, or else all of it.
  void keyPressEvent(QKeyEvent* event) override {
    if (event != QKeySequence::Copy) {
      QMessageBox::keyPressEvent(event);
      return;
    }
    if (view_ != nullptr && view_->textCursor().hasSelection())
      view_->copy();
    else
      QApplication::clipboard()->setText(text());
    event->accept();
  }

 private:
  // Qt's label wraps only between words and grows beyond the screen; a read-only text view
  // sized here wraps inside long words too and scrolls past the screen's height.
  void ReplaceLabel() {
    auto* label = findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (label == nullptr || grid == nullptr) return;  // another Qt: its own label then
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // As wide as the text up to half the screen (500 pixels at most, as Qt's own box), and as
    // tall as it wraps, up to what leaves room for the box around it.
    QTextDocument measure;
    measure.setDefaultFont(label->font());
    measure.setDefaultTextOption(wrap);
    measure.setDocumentMargin(0);
    measure.setPlainText(label->text());
    const int widest = std::min(area_.width() / 2, 500);
    int width = std::min(static_cast<int>(std::ceil(measure.idealWidth())) + 1, widest);
    measure.setTextWidth(width);
    int height = static_cast<int>(std::ceil(measure.size().height()));
    const int tallest = std::max(area_.height() / 3, area_.height() - 12 * fontMetrics().height());

    view_ = new QTextEdit(this);
    view_->setFont(label->font());
    view_->setReadOnly(true);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setFocusPolicy(Qt::NoFocus);  // keys go to the box: Enter, Esc, Ctrl+C
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    view_->viewport()->setAutoFillBackground(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->document()->setDocumentMargin(0);
    view_->document()->setDefaultTextOption(wrap);
    view_->setPlainText(label->text());
    const bool scrolls = height > tallest;
    view_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (scrolls) {
      height = tallest;
      width += view_->verticalScrollBar()->sizeHint().width();
    }
    view_->setFixedSize(width, height);
    grid->replaceWidget(label, view_);
    // The label keeps the text that text() gives; made a window of its own that never shows,
    // it leaves the box's accessible children. A screen reader reads the message once, as the
    // box's description, and finds the view by its name.
    label->hide();
    label->setWindowFlag(Qt::Window);
    setAccessibleDescription(label->text());
    view_->setAccessibleName("Текст сообщения");
  }

  // Qt sizes the box to its layout whenever the layout changes; a button row at least this
  // wide keeps the title bar wide enough for the caption.
  void WidenForCaption() {
    auto* buttons = findChild<QDialogButtonBox*>("qt_msgbox_buttonbox");
    if (buttons == nullptr) return;
    QFont titleFont = font();
    titleFont.setBold(true);                 // as most window managers draw captions
    const QMargins frame = FrameOf(owner_);  // framed alike
    const int titleBar =
        frame.top() > 0 ? frame.top() : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QMargins inside = contentsMargins() + layout()->contentsMargins();
    buttons->setMinimumWidth(
        WidthForCaption(QFontMetrics(titleFont).horizontalAdvance(windowTitle()), titleBar) -
        frame.left() - frame.right() - inside.left() - inside.right());
  }

  QWidget* owner_;
  QRect area_;
  QTextEdit* view_ = nullptr;
};

}  // namespace

// The box on Qt: owned by the active window (transient for it, so the window manager keeps it
// in front of it), with no minimise or maximise button, at least as wide as its caption and
// centred on the screen by its frame. Its text wraps, inside long words too, and scrolls
// where it would not fit on the screen; Ctrl+C copies all of it. Input to the other windows is
// dropped meanwhile, and a click on one of them brings the box to the front.
void ShowNativeDialog(const TDialog& dialog) {
  TMessageBox box(dialog, Owner());
  TInputBlocker blocker([](const QWidget&) { return false; });  // the box is answered first
  blocker.SetDialog(&box);
  QEventLoop loop;
  QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
  box.show();
  loop.exec();  // also ends when the application quits
}
