#include "platform/compositing.h"

#include <QCoreApplication>
#include <QPointer>

#include "platform/selection_watch.h"

namespace tavolin {
namespace {

// EWMH: a compositing manager owns the selection _NET_WM_CM_S<screen>.
constexpr const char* kCompositingSelection = "_NET_WM_CM_S";

}  // namespace

bool IsCompositingActive() { return TCompositingWatch::Instance().Active(); }

bool TCompositingWatch::Active() const { return selection_->Owned(); }

TCompositingWatch& TCompositingWatch::Instance() {
  // Owned by the application, like the event filter its selection watch installs there.
  static QPointer<TCompositingWatch> watch;
  if (!watch) watch = new TCompositingWatch();
  return *watch;
}

TCompositingWatch::TCompositingWatch()
    : QObject(QCoreApplication::instance()),
      selection_(new platform::TSelectionWatch(kCompositingSelection, this)),
      active_(selection_->Owned()) {
  connect(selection_, &platform::TSelectionWatch::OwnerChanged, this, [this] {
    const bool active = selection_->Owned();
    if (active == active_) return;
    active_ = active;
    emit Changed(active);
  });
}

}  // namespace tavolin
