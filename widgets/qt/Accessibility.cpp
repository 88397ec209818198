#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QWidget>

#include "widgets/TControl.h"
#include "widgets/qt/QtHandles.h"
#include "widgets/qt/QtText.h"

// Qt 6.4 has no announcement of its own: the value and description changes of the control are
// the nearest, which screen readers voice as the control's news.
void Announce(TControl& control, std::string_view text) {
  QWidget* widget = QtWidget(control);
  widget->setAccessibleDescription(ToQString(text));
  QAccessibleValueChangeEvent value(widget, ToQString(text));
  QAccessible::updateAccessibility(&value);
  QAccessibleEvent description(widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&description);
}
