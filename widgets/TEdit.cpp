#include "widgets/TEdit.h"

#include <QLineEdit>
#include <limits>

#include "widgets/QtText.h"

TEdit::TEdit(std::string name, QWidget* parent) : TControl(std::move(name), new QLineEdit(parent)) {
  // Qt would cut a longer text at 32,767 characters without a word, and the number read
  // would be another one.
  Widget()->setMaxLength(std::numeric_limits<int>::max());
}

QLineEdit* TEdit::Widget() const {
  return static_cast<QLineEdit*>(TControl::Widget());
}

std::string TEdit::Text() const {
  return Widget()->text().toStdString();
}

void TEdit::SetText(std::string_view text) {
  Widget()->setText(ToQString(text));
}

void TEdit::Clear() {
  Widget()->clear();
}
