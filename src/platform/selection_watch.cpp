/*
 * Watches who owns one X selection. The constructor builds the per-screen atom, asks XFixes for
 * owner changes and installs a native filter that turns matching events into OwnerChanged. The
 * signal carries no owner, so receivers call Owned(), which queries the server.
 */
#include "platform/selection_watch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <cstdint>
#include <string>

#include "platform/x11_display.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tavolin::platform {
namespace {

// An XFixes selection notify event as it comes off the wire.
struct OwnerNotifyWire {
  // Field order and widths must match the protocol, because the filter casts raw event memory to
  // this struct.
  std::uint8_t responseType;
  std::uint8_t subtype;
  std::uint16_t sequence;
  std::uint32_t window;
  std::uint32_t owner;
  std::uint32_t selection;
  std::uint32_t timestamp;
  std::uint32_t selectionTimestamp;
};

}  // namespace

// Qt reads the X events: the owner changes come through its native filters.
class TSelectionWatch::Filter : public QAbstractNativeEventFilter {
 public:
  Filter(TSelectionWatch& watch, int notifyType) : watch_(watch), notifyType_(notifyType) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const OwnerNotifyWire*>(message);
    // The mask drops the top bit, which marks events sent by another client: 0xD7 and 0x57 both
    // compare as 0x57. The atom check keeps watches on different selections apart.
    if ((event->responseType & 0x7F) == notifyType_ && event->selection == watch_.selection_) emit watch_.OwnerChanged();
    // False lets Qt and the other filters handle the event too.
    return false;
  }

 private:
  TSelectionWatch& watch_;
  int notifyType_;
};

TSelectionWatch::TSelectionWatch(const char* prefix, QObject* parent) : QObject(parent) {
  Display* display = x11::AppDisplay();
  int eventBase = 0;
  int errorBase = 0;
  if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase)) return;
  // On screen 0 the prefix "_NET_WM_CM_S" becomes "_NET_WM_CM_S0".
  const std::string name = prefix + std::to_string(DefaultScreen(display));
  selection_ = XInternAtom(display, name.c_str(), False);
  XFixesSelectSelectionInput(display, DefaultRootWindow(display), selection_,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  // Xlib buffers requests, and no reply is awaited here that would push this one out.
  XFlush(display);
  // The server assigns extension event numbers at run time, so the type is an offset from the
  // queried base.
  filter_ = new Filter(*this, eventBase + XFixesSelectionNotify);
  QCoreApplication::instance()->installNativeEventFilter(filter_);
}

TSelectionWatch::~TSelectionWatch() {
  // Unset when the constructor returned early, for want of a display or XFixes.
  if (!filter_) return;
  QCoreApplication::instance()->removeNativeEventFilter(filter_);
  delete filter_;
}

bool TSelectionWatch::Owned() const {
  Display* display = x11::AppDisplay();
  // Without a display or an atom the selection counts as owned.
  if (!display || selection_ == 0) return true;
  return XGetSelectionOwner(display, selection_) != 0;
}

}  // namespace tavolin::platform
