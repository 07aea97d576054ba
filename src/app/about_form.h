#pragma once

#include <QDialog>

namespace tavolin {

// The "Tavolinについて" box: the version, a line about the program, and the way back to
// the notice about translucent skins.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace tavolin
