/*
 * Ties a control's name to its widget, which carries it as its object name.
 */
#include "widgets/TControl.h"

#include <QWidget>

#include "widgets/QtText.h"

TControl::TControl(std::string name, QWidget* widget) : name_(std::move(name)), widget_(widget) {
  // Reads name_, as the parameter has been moved from.
  widget_->setObjectName(ToQString(name_));
}
