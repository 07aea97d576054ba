#pragma once
// Asks the user before a skin package is unpacked: what it is, who made it, what it looks
// like, and that its scripts will run with the user's rights.

#include <QDialog>

#include "app/skin_package.h"

class QLabel;

namespace tavolin {

class TInstallDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TInstallDialog(const TSkinPackage& package, QWidget* parent = nullptr);

  // The texts shown, for tests: manifest fields and the warning.
  QString ShownText() const;
  bool HasPreview() const;

 private:
  QLabel* details_ = nullptr;
  QLabel* warning_ = nullptr;
  QLabel* preview_ = nullptr;
};

}  // namespace tavolin
