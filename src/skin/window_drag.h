#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace tavolin {

// Moves a skin window with the mouse after a left-button press on it. The window
// manager moves it when it can; when it cannot, or when the proposed positions must be
// adjusted on the way (edge snapping), the window follows the mouse itself until the
// button is released.
class TWindowDrag : public QObject {
 public:
  explicit TWindowDrag(QWidget& window);

  // Adjusts every proposed window rectangle of a move; empty for none.
  std::function<QRect(const QRect&)> adjust;

  // Starts a move for a press at `globalPress` (screen coordinates).
  void Start(QPoint globalPress);
  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish();

  QWidget& window_;
  QPoint grabOffset_;
  bool active_ = false;
};

}  // namespace tavolin
