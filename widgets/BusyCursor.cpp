/*
 * Pushes Qt's application-wide wait cursor and pops it on destruction, so nested instances
 * balance.
 */
#include "widgets/BusyCursor.h"

#include <QApplication>
#include <QCursor>

TBusyCursor::TBusyCursor() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor() {
  QApplication::restoreOverrideCursor();
}
