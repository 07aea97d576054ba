#pragma once
// The skin settings dialog "設定": one row per shown setting record, built at run time
// from the records' types, and the values written back when the user confirms.

#include <QDialog>

#include <vector>

#include "skin/setting_data.h"

class QWidget;

namespace tavolin {

class TForm1 : public QDialog {
  Q_OBJECT
 public:
  // Rows for the records whose type is neither empty nor "none", in record order.
  explicit TForm1(const TSettingList& settings, QWidget* parent = nullptr);

  // Each row control carries its setting id; the first record with that id takes the
  // control's value.
  void ApplyTo(TSettingList& settings) const;
  // The row controls in creation order.
  const std::vector<QWidget*>& Controls() const { return controls_; }

 private:
  void AddRow(const TSettingData& setting);
  int AddDescription(const TSettingData& setting, int y);

  std::vector<QWidget*> controls_;
  QWidget* rows_;
  int y_ = 0;
};

// Shows the dialog modally; on OK writes the values back and answers true.
bool EditSkinSettings(TSettingList& settings, QWidget* parent);

}  // namespace tavolin
