#include "widgets/TEdit.h"

#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

TEdit::TEdit(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QLineEdit(QtWidget(parent)))) {}

std::string TEdit::Text() const {
  return QtWidget(*this)->text().toStdString();
}

void TEdit::SetText(std::string_view text) {
  QtWidget(*this)->setText(ToQString(text));
}

void TEdit::Clear() {
  QtWidget(*this)->clear();
}
