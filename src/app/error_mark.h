#pragma once
// A small red mark at the top right corner of a skin window whose script reported an
// error that nobody has looked at yet, so that a broken skin is never silently dead.
// Clicking it opens the log window; opening the log clears every mark.

#include <QWidget>

#include <string>

namespace tavolin {

class TErrorMark : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 12;

  // The mark belongs to `skinWindow` and follows it.
  TErrorMark(QWidget& skinWindow, std::string skinFile);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Update();

  QWidget& skinWindow_;
  std::string skinFile_;
};

}  // namespace tavolin
