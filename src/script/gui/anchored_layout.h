#pragma once
// Controls placed at design positions on a design client area and kept at their anchored
// edges when the client area has another size, as the dialogs' designs are written.

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace scrivel::gui {

enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };
constexpr int kAnchorLeftTop = AnchorLeft | AnchorTop;
constexpr int kAnchorTopRight = AnchorTop | AnchorRight;
constexpr int kAnchorLeftTopRight = AnchorLeft | AnchorTop | AnchorRight;
constexpr int kAnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

class AnchoredLayout {
 public:
  explicit AnchoredLayout(QSize designClient) : design_(designClient) {}
  void add(QWidget* widget, QRect designRect, int anchors) { entries_.push_back({widget, designRect, anchors}); }
  // Places every control for a client area of the given size.
  void apply(QSize client) const;

 private:
  struct Entry {
    QWidget* widget;
    QRect rect;
    int anchors;
  };
  QSize design_;
  std::vector<Entry> entries_;
};

}  // namespace scrivel::gui
