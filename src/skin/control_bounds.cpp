#include "skin/control_bounds.h"

#include <QVariant>

#include "skin/skin_scale.h"

namespace tavolin {
namespace {

constexpr const char* kBoundsProperty = "tavolinSkinBounds";

}  // namespace

QRect SkinBounds(const QWidget& control) {
  const QVariant stored = control.property(kBoundsProperty);
  if (!stored.isValid()) return control.isWindow() ? QRect(control.pos(), control.size()) : control.geometry();
  QRect bounds = stored.toRect();
  // A window is moved by the user and the window manager too.
  if (control.isWindow()) bounds.moveTopLeft(control.pos());
  return bounds;
}

void SetSkinBounds(QWidget& control, const QRect& bounds, TBoundsChange change) {
  const qreal scale = SkinScale(control);
  // Unscaled, the control's own geometry is the truth (Qt may resize it, too).
  control.setProperty(kBoundsProperty, scale == 1.0 ? QVariant() : QVariant(bounds));
  if (control.isWindow()) {
    if (change == TBoundsChange::Place) {
      control.move(bounds.topLeft());
    } else {
      control.resize(ShownRect(QRect(QPoint(), bounds.size()), scale).size());
    }
    return;
  }
  const QRect shown = ShownRect(bounds, scale);
  if (change == TBoundsChange::Place) control.move(shown.topLeft());
  control.resize(shown.size());
}

}  // namespace tavolin
