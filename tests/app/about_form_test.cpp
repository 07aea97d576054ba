/*
 * Shows the real about form and checks that no label is cut off or lies outside it, and that
 * pressing the notice button brings up one message box.
 */
#include "app/about_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/menu_captions.h"

namespace tavolin {
namespace {

TEST(AboutForm, EveryTextHasTheRoomItNeeds) {
  TAboutForm about;
  about.show();
  QApplication::processEvents();
  const QList<QLabel*> labels = about.findChildren<QLabel*>();
  ASSERT_FALSE(labels.empty());
  for (const QLabel* label : labels) {
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_TRUE(about.rect().contains(label->geometry())) << label->text().toStdString();
  }
}

TEST(AboutForm, ShowsTheTranslucencyNoticeAgain) {
  TAboutForm about;
  QPushButton* notice = nullptr;
  for (QPushButton* button : about.findChildren<QPushButton*>()) {
    if (button->text() == QString::fromUtf8(captions::kTranslucencyNotice)) notice = button;
  }
  ASSERT_NE(notice, nullptr);
  notice->click();
  int shown = 0;
  // The click has already returned with the box still open, so the notice must not block in a
  // nested exec(). Closing the box keeps it out of what later tests find on screen.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      ++shown;
      box->close();
    }
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tavolin
