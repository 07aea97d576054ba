#pragma once

#include <Qt>

class QKeyEvent;

namespace tavolin {

// Skin scripts receive key strokes as the virtual-key numbers of Windows (Enter 13,
// A 65, F1 112, ...), independent of the keyboard layout's shifted symbols.
// Returns 0 for keys that have no such number.
int WindowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int WindowsVirtualKey(const QKeyEvent& event);

}  // namespace tavolin
