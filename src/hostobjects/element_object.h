#pragma once
// TElementObject: a host object bound to one element control of a skin window, with the
// placement, visibility and tool tip every visible element shares.

#include <QWidget>

#include "hostobjects/host_object.h"
#include "skin/control_bounds.h"

namespace tavolin {

class TElementObject : public THostObject {
 public:
  using THostObject::THostObject;

  std::int32_t Height() const { return SkinBounds(Control()).height(); }
  void SetHeight(std::int32_t height);
  std::int32_t Width() const { return SkinBounds(Control()).width(); }
  void SetWidth(std::int32_t width);
  std::int32_t Left() const { return SkinBounds(Control()).x(); }
  void SetLeft(std::int32_t left);
  std::int32_t Top() const { return SkinBounds(Control()).y(); }
  void SetTop(std::int32_t top);
  // The control's own switch, whether or not its window is shown.
  bool Visible() const { return !Control().isHidden(); }
  void SetVisible(bool visible) { Control().setVisible(visible); }
  std::string Tooltip() const;
  void SetTooltip(const std::string& tip);

 protected:
  // The bound control; raises the unbound error without one.
  virtual QWidget& Control() const = 0;
};

}  // namespace tavolin
