#pragma once

#include <QDialog>

#include "app/setting.h"

namespace tavolin {

// The "Tavolinについて" box: the version, a line about the program, and the way back to
// the notice about translucent skins, and the switch of the user interface's language.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  // The application configuration the language switch writes `Language` to (in memory; it
  // is saved with the rest). Without one the switch is not shown.
  static void SetLanguageStore(TSetting* store);
};

}  // namespace tavolin
