#pragma once
// A text label of a skin.

#include <QLabel>

#include "skin/skin_events.h"

namespace tavolin {

class TExLabelItem : public QLabel {
  Q_OBJECT
 public:
  explicit TExLabelItem(QWidget* window);

  // Sizes the label to its text while automatic sizing is on (with word wrap, only the
  // height follows).
  void Refit();
  void SetAutoSize(bool on);
  bool AutoSize() const { return autoSize_; }

  TElementScript script;
  int opacity = 255;

 private:
  bool autoSize_ = true;
};

}  // namespace tavolin
