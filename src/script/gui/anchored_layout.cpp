#include "script/gui/anchored_layout.h"

namespace scrivel::gui {
namespace {

// One axis: a control anchored at both ends stretches, one anchored at the far end moves.
void placeAxis(int pos, int length, int grow, bool nearEdge, bool farEdge, int& outPos, int& outLength) {
  outPos = pos;
  outLength = length;
  if (nearEdge && farEdge) outLength = length + grow;
  else if (farEdge) outPos = pos + grow;
}

}  // namespace

void AnchoredLayout::apply(QSize client) const {
  const int dw = client.width() - design_.width();
  const int dh = client.height() - design_.height();
  for (const Entry& e : entries_) {
    int x, w, y, h;
    placeAxis(e.rect.x(), e.rect.width(), dw, e.anchors & AnchorLeft, e.anchors & AnchorRight, x, w);
    placeAxis(e.rect.y(), e.rect.height(), dh, e.anchors & AnchorTop, e.anchors & AnchorBottom, y, h);
    if (e.rect.width() <= 0 || e.rect.height() <= 0) {
      e.widget->adjustSize();  // auto-size controls keep their natural size
      e.widget->move(x, y);
    } else {
      e.widget->setGeometry(x, y, w, h);
    }
  }
}

}  // namespace scrivel::gui
