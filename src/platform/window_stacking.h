#pragma once

class QWidget;

namespace tavolin {

// The band a top-level window lives in. `Desktop` is the layer of pinned skins: beneath
// all ordinary windows and left out of pagers.
enum class TStackingLayer { Normal, TopMost, Desktop };

// Moves the window into `layer` without recreating or hiding it; position and size stay.
void SetStackingLayer(QWidget& window, TStackingLayer layer);

TStackingLayer StackingLayer(const QWidget& window);

}  // namespace tavolin
