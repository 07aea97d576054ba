#include "platform/compositing.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <string>

#include "platform/x11_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <xcb/xcb.h>

namespace tavolin {
namespace {

// EWMH: a compositing manager owns the selection _NET_WM_CM_S<screen>.
Atom CompositingSelection(Display* display) {
  const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  return XInternAtom(display, selection.c_str(), False);
}

}  // namespace

bool IsCompositingActive() {
  Display* display = x11::AppDisplay();
  if (!display) return true;
  return XGetSelectionOwner(display, CompositingSelection(display)) != 0;
}

// Qt reads the X events: the selection's owner changes come through its native filters.
class TCompositingWatch::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(TCompositingWatch& watch, int notifyType) : watch_(watch), notifyType_(notifyType) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != notifyType_) return false;
    const bool active = IsCompositingActive();
    if (active != watch_.active_) {
      watch_.active_ = active;
      emit watch_.Changed(active);
    }
    return false;
  }

 private:
  TCompositingWatch& watch_;
  int notifyType_;
};

TCompositingWatch& TCompositingWatch::Instance() {
  // Owned by the application, like the filter it installs there.
  static QPointer<TCompositingWatch> watch;
  if (!watch) watch = new TCompositingWatch();
  return *watch;
}

TCompositingWatch::~TCompositingWatch() {
  if (!filter_) return;
  QCoreApplication::instance()->removeNativeEventFilter(filter_);
  delete filter_;
}

TCompositingWatch::TCompositingWatch() : QObject(QCoreApplication::instance()) {
  Display* display = x11::AppDisplay();
  int eventBase = 0;
  int errorBase = 0;
  if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase)) return;
  active_ = IsCompositingActive();
  XFixesSelectSelectionInput(display, DefaultRootWindow(display), CompositingSelection(display),
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XFlush(display);
  filter_ = new Filter(*this, eventBase + XFixesSelectionNotify);
  QCoreApplication::instance()->installNativeEventFilter(filter_);
}

}  // namespace tavolin
