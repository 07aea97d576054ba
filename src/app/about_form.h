#pragma once

#include <QDialog>

namespace tavolin {

// The fixed-size "Tavolinについて" box.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace tavolin
