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
  QtWidget(*this)->setText(ToQString(caption));
  QtWidget(*this)->adjustSize();
}

void TLabel::SetFocusControl(TControl* control) {
  QtWidget(*this)->setBuddy(QtWidget(*control));
  QtWidget(*control)->setAccessibleName(QtWidget(*this)->text());
}
