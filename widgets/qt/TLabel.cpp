/*
 * Wraps a QLabel that shows plain text, so tags in a caption are displayed, not interpreted.
 */
#include "widgets/TLabel.h"

#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

TLabel::TLabel(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QLabel(QtWidget(parent)))) {
  QtWidget(*this)->setTextFormat(Qt::PlainText);
}

std::string TLabel::Caption() const {
  return QtWidget(*this)->text().toStdString();
}

void TLabel::SetCaption(std::string_view caption) {
  QLabel* label = QtWidget(*this);
  label->setText(ToQString(caption));
  // A wrapping label keeps its width and changes only its height; any other takes the size of its
  // text.
  if (label->wordWrap())
    label->resize(label->width(), label->heightForWidth(label->width()));
  else
    label->adjustSize();
}

void TLabel::SetFocusControl(TControl* control) {
  QtWidget(*this)->setBuddy(QtWidget(*control));
  // The name is a copy of the present caption, so the caption has to be set before this call.
  QtWidget(*control)->setAccessibleName(QtWidget(*this)->text());
}

void TLabel::SetWordWrap(bool wrap) {
  QtWidget(*this)->setWordWrap(wrap);
}

int TLabel::HeightForWidth(int width) const {
  QLabel* label = QtWidget(*this);
  return label->wordWrap() ? label->heightForWidth(width) : label->sizeHint().height();
}
