#pragma once
// The screen a skin window belongs to. Its position is stored with the screen's name; when
// that screen is gone the window shows on the nearest one, and it goes back to its place
// when the screen returns. A move by anyone else (the user, the script, snapping) gives
// the window a new home.

#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tavolin {

struct TScreenArea {
  std::string name;
  QRect geometry;
  QRect available;  // without panels
};

// Where a window of `size` whose home is `position` on the screen `home` shows on
// `screens`: at its home while that screen is there (a window without a screen name
// belongs to the screen it lies on), otherwise moved the shortest way into the available
// area of the screen nearest to it.
QPoint PlaceOnScreens(QPoint position, QSize size, const std::string& home, const std::vector<TScreenArea>& screens);

// The screens of the application.
std::vector<TScreenArea> CurrentScreens();

class TScreenHome : public QObject {
  Q_OBJECT
 public:
  explicit TScreenHome(QWidget& window);

  // The stored place: `screen` may be empty (older configurations).
  void Restore(QPoint position, const std::string& screen);
  // Follows a change of the screens: leaves a screen that is gone, returns to one that is back.
  void Follow(const std::vector<TScreenArea>& screens);

  // What is stored: the home, also while the window waits on another screen.
  QPoint Position() const { return home_; }
  const std::string& Screen() const { return screen_; }
  bool Displaced() const { return displaced_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MoveTo(QPoint position);
  void TakeHomeHere();

  QWidget& window_;
  QPoint home_;
  std::string screen_;
  bool displaced_ = false;
  // Where this object last put the window: a hidden window reports that move only when it
  // is shown, which must not count as a move by someone else.
  std::optional<QPoint> placed_;
};

}  // namespace tavolin
