#pragma once

#include <QString>
#include <vector>

#include "support/DialogLog.h"

class QMessageBox;
class QProgressDialog;
class QWidget;

// Saves a picture of the widget's window into the working folder for people to look at;
// returns the file's path.
QString SaveScreenshot(QWidget* widget, const QString& name);

// The progress dialog of a running command, when one is shown.
QProgressDialog* VisibleProgress();

// The message box or error box on screen, when one is shown.
QMessageBox* VisibleMessageBox();
