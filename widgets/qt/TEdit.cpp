#include "widgets/TEdit.h"

#include <limits>

#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

TEdit::TEdit(std::string name, TForm& parent)
    : TControl(std::move(name), ToHandle(new QLineEdit(QtWidget(parent)))) {
  // Qt would cut a longer text at 32,767 characters without a word, and the number read
  // would be another one.
  QtWidget(*this)->setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const {
  return QtWidget(*this)->text().toStdString();
}

void TEdit::SetText(std::string_view text) {
  QtWidget(*this)->setText(ToQString(text));
}

void TEdit::Clear() {
  QtWidget(*this)->clear();
}
