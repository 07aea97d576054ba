/*
 * Checks that the notice box appears once per record file and not once per object. TellOnce reads
 * and updates the file, so a second object on the same path stays silent, while the static Show
 * ignores the record.
 */
#include "skin/translucency_notice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

// Qt also lists hidden top-level widgets, so visibility is tested as well as the type.
int VisibleBoxes() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(widget) && widget->isVisible()) ++count;
  }
  return count;
}

void CloseBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMessageBox*>(widget)) widget->close();
  }
  QApplication::processEvents();
}

TEST(TranslucencyNotice, IsShownOncePerUserNotOncePerRun) {
  testing::TempDir home;
  const std::string record = home / "tavolin/notices.config";
  TTranslucencyNotice firstRun(record);
  EXPECT_TRUE(firstRun.TellOnce());
  // The box is still open here, so TellOnce must return without waiting for the user.
  EXPECT_EQ(VisibleBoxes(), 1);
  EXPECT_FALSE(firstRun.TellOnce());
  CloseBoxes();
  TTranslucencyNotice nextRun(record);
  EXPECT_FALSE(nextRun.TellOnce());
  EXPECT_EQ(VisibleBoxes(), 0);
  TTranslucencyNotice::Show();  // the about box's way back to it
  EXPECT_EQ(VisibleBoxes(), 1);
  CloseBoxes();
}

}  // namespace
}  // namespace tavolin
