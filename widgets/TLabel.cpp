/*
 * Backs the label with a QLabel set to plain text, so markup in a caption shows as typed.
 */
#include "widgets/TLabel.h"

#include <QLabel>

#include "widgets/QtText.h"

TLabel::TLabel(std::string name, QWidget* parent) : TControl(std::move(name), new QLabel(parent)) {
  Widget()->setTextFormat(Qt::PlainText);
}

QLabel* TLabel::Widget() const {
  return static_cast<QLabel*>(TControl::Widget());
}

std::string TLabel::Caption() const {
  return Widget()->text().toStdString();
}

void TLabel::SetCaption(std::string_view caption) {
  Widget()->setText(ToQString(caption));
  Widget()->adjustSize();
}

void TLabel::SetFocusControl(TControl* control) {
  Widget()->setBuddy(control->Widget());
  // The name is a copy of the present caption, so SetCaption should come first; `control` must not
  // be null.
  control->Widget()->setAccessibleName(Widget()->text());
}
