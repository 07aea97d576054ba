/*
 * Answers tool tip events for widgets that have a text by showing it with a longer hide time;
 * returning true keeps Qt from showing it again.
 */
#include "app/tool_tip_pause.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace tavolin {

bool TToolTipPause::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (event->type() != QEvent::ToolTip || !widget || widget->toolTip().isEmpty()) return false;
  auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), kHidePauseMs);
  return true;
}

}  // namespace tavolin
