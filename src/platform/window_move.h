#pragma once
// Moving a window with the mouse through the window manager.

#include <QPoint>

class QWidget;

namespace tavolin::platform {

// Whether the left mouse button is held now, as the display has it: a release may
// already have happened while its event still waits in the queue. True where the
// display cannot be asked.
bool LeftButtonHeld();

// Asks the window manager to move `window` with the mouse from the press at `globalPress`
// (screen coordinates of the press event); false when it cannot. The window manager
// keeps the release to itself.
bool StartWindowMove(QWidget& window, QPoint globalPress);

}  // namespace tavolin::platform
