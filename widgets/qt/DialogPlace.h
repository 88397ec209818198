#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The frame the window manager has put around a window; none before it is framed.
QMargins FrameOf(const QWidget* window);

// Places a dialog of its final size, not yet shown, centred on `area` by its frame, not its
// inner area. The window manager adds the frame only after the dialog shows; its owner's frame
// stands in for it until then, and the dialog moves to its place by its own frame once framed.
void CentreDialog(QWidget* dialog, const QWidget* owner, const QRect& area);
