/*
 * Keeps a window reachable while screens come, go or change, and remembers where it belongs.
 * Restore() sets the home position and screen; screen signals run Follow(), which asks
 * PlaceOnScreens() for a place and moves the window if it differs. MoveTo() notes its target in
 * placed_, so that eventFilter() can tell such moves from others, which make the current position
 * the new home.
 */
#include "skin/screen_home.h"

#include <QMoveEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace tavolin {

namespace {

const TScreenArea* named(const std::vector<TScreenArea>& screens, const std::string& name) {
  for (const TScreenArea& screen : screens)
    if (screen.name == name) return &screen;
  return nullptr;
}

// Squared distance from a point to a rectangle (0 inside).
long long distance(QPoint point, const QRect& rect) {
  // QRect::right() is the last column inside: for a rectangle from 0 with width 100, x = 120 gives
  // 120 - 99 = 21.
  const long long dx = point.x() < rect.left() ? rect.left() - point.x() : std::max(0, point.x() - rect.right());
  const long long dy = point.y() < rect.top() ? rect.top() - point.y() : std::max(0, point.y() - rect.bottom());
  return dx * dx + dy * dy;
}

const TScreenArea* nearest(const std::vector<TScreenArea>& screens, QPoint point) {
  const TScreenArea* best = nullptr;
  long long bestDistance = LLONG_MAX;
  for (const TScreenArea& screen : screens) {
    const long long d = distance(point, screen.geometry);
    // The strict comparison keeps the first of equally near screens.
    if (d < bestDistance) {
      best = &screen;
      bestDistance = d;
    }
  }
  return best;
}

int clampInto(int start, int length, int areaStart, int areaLength) {
  // A window larger than the area keeps its top-left corner visible.
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

std::string screenNameAt(const QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
  // The centre can lie on no screen at all; the window's own screen then gives the name.
  if (!screen) screen = window.screen();
  return screen ? screen->name().toStdString() : std::string();
}

}  // namespace

QPoint PlaceOnScreens(QPoint position, QSize size, const std::string& home, const std::vector<TScreenArea>& screens) {
  if (screens.empty()) return position;
  const QPoint centre = position + QPoint(size.width() / 2, size.height() / 2);
  // While the home screen is connected the position stands, wherever on or off that screen it
  // lies.
  if (!home.empty() && named(screens, home)) return position;
  if (home.empty()) {
    for (const TScreenArea& screen : screens)
      if (screen.geometry.contains(centre)) return position;
  }
  // Also reached when a named home screen is gone, even if the centre lies on another one.
  // Distance is measured to the full geometry, but the window is fitted into the available part.
  const QRect area = nearest(screens, centre)->available;
  return {clampInto(position.x(), size.width(), area.x(), area.width()),
          clampInto(position.y(), size.height(), area.y(), area.height())};
}

std::vector<TScreenArea> CurrentScreens() {
  std::vector<TScreenArea> screens;
  for (QScreen* screen : QGuiApplication::screens())
    screens.push_back({screen->name().toStdString(), screen->geometry(), screen->availableGeometry()});
  return screens;
}

TScreenHome::TScreenHome(QWidget& window) : QObject(&window), window_(window) {
  window_.installEventFilter(this);
  auto follow = [this] { Follow(CurrentScreens()); };
  auto watch = [this, follow](QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, follow);
    connect(screen, &QScreen::availableGeometryChanged, this, follow);
  };
  for (QScreen* screen : QGuiApplication::screens()) watch(screen);
  connect(qApp, &QGuiApplication::screenAdded, this, [watch, follow](QScreen* screen) {
    watch(screen);
    follow();
  });
  // Queued: while the signal runs, the screen that goes is still in the list.
  connect(qApp, &QGuiApplication::screenRemoved, this, follow, Qt::QueuedConnection);
}

void TScreenHome::Restore(QPoint position, const std::string& screen) {
  home_ = position;
  screen_ = screen;
  MoveTo(position);
  // Read only after the move, so that the name belongs to the restored position.
  if (screen_.empty()) screen_ = screenNameAt(window_);
  Follow(CurrentScreens());
}

void TScreenHome::Follow(const std::vector<TScreenArea>& screens) {
  // Computed from home_ and not from the current position, so a displaced window goes back once
  // its screen returns.
  const QPoint place = PlaceOnScreens(home_, window_.size(), screen_, screens);
  displaced_ = place != home_;
  if (place != window_.pos()) MoveTo(place);
}

void TScreenHome::MoveTo(QPoint position) {
  // Set before move(), which can deliver the Move event to eventFilter() before it returns.
  placed_ = position;
  window_.move(position);
}

void TScreenHome::TakeHomeHere() {
  home_ = window_.pos();
  screen_ = screenNameAt(window_);
  displaced_ = false;
}

bool TScreenHome::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::Move) return false;
  if (static_cast<QMoveEvent*>(event)->pos() == placed_) return false;
  // Otherwise a later move back to that spot would pass for MoveTo()'s own and leave the home
  // unchanged.
  placed_.reset();
  TakeHomeHere();
  return false;
}

}  // namespace tavolin
