/*
 * Declares a timer component that runs from construction, once a second until told otherwise.
 */
#pragma once
// TTimer: OnTimer every Interval milliseconds while Enabled.

#include <QTimer>

#include "script/gui/vcl/vcl_component.h"

namespace scrivel::gui::vcl {

class TVclTimer : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTimer")
  Q_PROPERTY(int Interval READ interval WRITE setInterval)
  Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)
 public:
  explicit TVclTimer(QObject* parent = nullptr);
  int interval() const { return timer_.interval(); }
  void setInterval(int ms);
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

 signals:
  void OnTimer(scrivel::gui::vcl::TVclEvent* event);

 private:
  void restart();
  QTimer timer_;
  // Kept apart from the QTimer's running state: it stays true while a zero interval holds the
  // timer stopped, so a later positive interval starts it.
  bool enabled_ = true;
};

}  // namespace scrivel::gui::vcl
