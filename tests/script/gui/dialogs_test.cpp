/*
 * Opens the script dialogs for real and operates them from inside their modal loops. An action is
 * queued with a zero timer first, then the blocking call is made; the action finds the shown
 * dialog, changes its controls and clicks a button, which lets the call return an answer to check.
 * Control positions are compared in pixels, because the layouts are fixed and only shift with the
 * client size.
 */
#include "script/gui/check_list_dialog.h"
#include "script/gui/message_box.h"
#include "script/gui/prompt_dialog.h"
#include "script/gui/qt_dialogs.h"
#include "script/gui/text_area_dialog.h"

#include "script/core/code_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace scrivel::gui {
namespace {

// Runs `act` once the modal loop of the next dialog is running.
void whenShown(std::function<void(QWidget*)> act) {
  // The active dialog is looked up when the timer fires, not when it is set. This has to be called
  // before the dialog runs, since that call does not return until the dialog closes.
  QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

template <class T>
T* child(QWidget* dialog, const char* name) {
  T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

QString utf8(const char* text) { return QString::fromUtf8(text); }

class DialogsTest : public ::testing::Test {
 protected:
  // The code page is shared by the whole process. The literals here are UTF-8, so the dialogs must
  // read and answer in it; TearDown sets code page 932 again for whatever test runs next.
  void SetUp() override { codepage::setCurrent(CodePage::Utf8); }
  void TearDown() override { codepage::setCurrent(CodePage::Cp932); }
};

TEST_F(DialogsTest, PromptKeepsRightAnchoredControlsOnANarrowClientArea) {
  PromptRequest request{"質問", "abc", '*', "タイトル", 200};
  TfrmPrompt dialog(request, nullptr);
  EXPECT_EQ(dialog.windowTitle(), utf8("タイトル"));
  EXPECT_EQ(dialog.size(), QSize(200, 73));
  // The controls are laid out for a width of 492, so a width of 200 moves the right edge by -292.
  // The buttons move by that amount, from 408 to 116, while the label and the edit keep their left
  // side and shrink: the label from 381 to 89.
  const int shift = 200 - 492;
  EXPECT_EQ(child<QLabel>(&dialog, "lblText")->geometry(), QRect(12, 8, 381 + shift, 29));
  EXPECT_TRUE(child<QLabel>(&dialog, "lblText")->wordWrap());
  auto* edit = child<QLineEdit>(&dialog, "edtPrompt");
  EXPECT_EQ(edit->geometry(), QRect(10, 41, 385 + shift, 20));
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  auto* ok = child<QPushButton>(&dialog, "btnOK");
  EXPECT_EQ(ok->geometry(), QRect(408 + shift, 8, 75, 25));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(child<QPushButton>(&dialog, "btnCancel")->geometry(), QRect(408 + shift, 40, 75, 25));
  EXPECT_EQ(dialog.font().pixelSize(), 12);

  whenShown([](QWidget* shown) {
    child<QLineEdit>(shown, "edtPrompt")->setText(utf8("答え"));
    child<QPushButton>(shown, "btnOK")->click();
  });
  EXPECT_EQ(dialog.run(), std::optional<std::string>("答え"));
  // The same dialog runs a second time. Cancel gives no value at all, which differs from an empty
  // answer, even though text was entered before.
  whenShown([](QWidget* shown) { child<QPushButton>(shown, "btnCancel")->click(); });
  EXPECT_EQ(dialog.run(), std::nullopt);
}

TEST_F(DialogsTest, TextAreaStartsWithTheDefaultLineAndClears) {
  TextAreaRequest request{"本文", "line\r\n", "T", 492, 275};
  TfrmTextArea dialog(request, nullptr);
  EXPECT_EQ(child<QPlainTextEdit>(&dialog, "mmText")->geometry(), QRect(6, 26, 395, 243));
  EXPECT_EQ(child<QPushButton>(&dialog, "btnClear")->geometry(), QRect(410, 91, 75, 25));
  EXPECT_FALSE(child<QPushButton>(&dialog, "btnOK")->isDefault());
  whenShown([](QWidget* shown) {
    child<QPlainTextEdit>(shown, "mmText")->appendPlainText(QStringLiteral("more"));
    child<QPushButton>(shown, "btnOK")->click();
  });
  // The default text ends with a line break, so the memo already has an empty second line. The
  // appended paragraph becomes the third, and line breaks come back as "\r\n".
  EXPECT_EQ(dialog.run(), std::optional<std::string>("line\r\n\r\nmore"));
  whenShown([](QWidget* shown) {
    child<QPushButton>(shown, "btnClear")->click();
    child<QPushButton>(shown, "btnOK")->click();
  });
  // OK on a cleared text is an empty string and not the missing value of a cancelled dialog.
  EXPECT_EQ(dialog.run(), std::optional<std::string>(""));
}

TEST_F(DialogsTest, CheckListShowsMarksAndReturnsThemOnOk) {
  CheckListRequest request{"選択", "項目", {"a", "b", "c"}, {true, false, false}, 2, 416, 243};
  TfrmCheckList dialog(request, nullptr);
  auto* list = child<QListWidget>(&dialog, "lbCheck");
  EXPECT_EQ(list->geometry(), QRect(8, 26, 321, 207));
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  // The current row is separate from the marks: row 2 is selected, yet only row 0 is checked.
  EXPECT_EQ(list->currentRow(), 2);
  whenShown([](QWidget* shown) {
    auto* l = child<QListWidget>(shown, "lbCheck");
    l->item(1)->setCheckState(Qt::Checked);
    l->setCurrentRow(1);
    child<QPushButton>(shown, "btnOK")->click();
  });
  const CheckListResult result = dialog.run();
  EXPECT_TRUE(result.accepted);
  // The first mark was set by the request and the second in the dialog, so the result covers old
  // and new marks alike.
  EXPECT_EQ(result.checked, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(result.index, 1);
}

TEST_F(DialogsTest, MessageBoxShowsTheFlagWordsButtonsAndAnswersTheirNumbers) {
  whenShown([](QWidget* shown) {
    auto* box = qobject_cast<QMessageBox*>(shown);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), utf8("確認"));
    QStringList captions;
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    EXPECT_TRUE(captions.contains(utf8("はい(&Y)")));
    EXPECT_TRUE(captions.contains(utf8("いいえ(&N)")));
    EXPECT_EQ(box->defaultButton()->text(), utf8("いいえ(&N)"));
    box->defaultButton()->click();
  });
  // The flag word 0x124 is the sum of 0x4 for yes and no, 0x20 for the question icon and 0x100 for
  // the second button as default. That is why clicking the default button answers No.
  EXPECT_EQ(showMessageBox({"続けますか", "確認", 0x124}, nullptr), MessageAnswer::No);
}

TEST_F(DialogsTest, DialogsForgetAnOwnerThatWasDestroyed) {
  TQtDialogs dialogs("Tavolin");
  auto owner = std::make_unique<QWidget>();
  dialogs.SetOwner(owner.get());
  QWidget* parent = owner.get();
  auto recordParent = [&parent](QWidget* shown) {
    ASSERT_NE(shown, nullptr);
    parent = shown->parentWidget();
    // Ending the dialog here is what lets ShowPrompt return.
    static_cast<QDialog*>(shown)->done(0);
  };
  whenShown(recordParent);
  dialogs.ShowPrompt({"q", "d", 0, "t"});
  EXPECT_EQ(parent, owner.get());
  // The owner goes away without the dialogs being told. They have to notice it themselves, or the
  // next prompt would get a dangling parent.
  owner.reset();
  whenShown(recordParent);
  dialogs.ShowPrompt({"q", "d", 0, "t"});
  EXPECT_EQ(parent, nullptr);  // no window is active here
}

}  // namespace
}  // namespace scrivel::gui
