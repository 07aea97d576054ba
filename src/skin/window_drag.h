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
// button is released. The window manager keeps the release to itself, so a move it
// made counts as finished at the first mouse event that reaches the window afterwards.
class TWindowDrag : public QObject {
 public:
  explicit TWindowDrag(QWidget& window);

  // Adjusts every proposed window rectangle of a move; empty for none.
  std::function<QRect(const QRect&)> adjust;
  // Called once when the move ends.
  std::function<void()> onFinished;

  // Starts a move for a press at `globalPress` (screen coordinates).
  void Start(QPoint globalPress);
  bool Active() const { return active_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish();

  bool SystemMoveOver(QObject* watched, QEvent* event) const;

  QWidget& window_;
  QPoint grabOffset_;
  bool active_ = false;
  bool systemMove_ = false;
};

}  // namespace tavolin
