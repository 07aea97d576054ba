/*
 * Tests the script objects for text and textarea elements by writing properties and comparing them
 * with the Qt widgets behind them. OpenText and OpenMemo open a skin with one element and return
 * its binding, whose Element gives the widget. Typing is sent as key events straight to that
 * widget, so user edits and script writes are checked through the same value property.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "host_fixture.h"
#include "hostobjects/memo_object.h"
#include "hostobjects/text_object.h"

namespace tavolin {
namespace {

// Key presses as the user makes them.
void press(QWidget* control, int key, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  // sendEvent delivers at once, so the event can live on the stack and its effect is visible when
  // press returns.
  QCoreApplication::sendEvent(control, &down);
}
void type(QWidget* control, const QString& text) {
  // The character code doubles as the key code, so 'a' is sent as 97 and not as Qt::Key_A, which
  // is 65. The inserted character comes from the event's text.
  for (QChar c : text) press(control, c.unicode(), c);
}

class TextObjectsTest : public testing::HostFixture {
 public:
  TTextObject* OpenText(const std::string& attributes) {
    Open("<skin><text id='t' " + attributes + "/></skin>");
    return static_cast<TTextObject*>(Bind("text", "t", Skin()));
  }
  TMemoObject* OpenMemo(const std::string& attributes) {
    Open("<skin><textarea id='m' " + attributes + "/></skin>");
    return static_cast<TMemoObject*>(Bind("textarea", "m", Skin()));
  }
};

TEST_F(TextObjectsTest, AutoSizedTextWidensWithItsValue) {
  TTextObject* text = OpenText("value='a'");
  int narrow = Number(text, "width");
  Put(text, "value", "a much longer line of text");
  EXPECT_GT(Number(text, "width"), narrow);
  // Must be switched off before the width is set, or the next longer value would widen the element
  // again and the 5 would be lost.
  Put(text, "autoSize", scrivel::TJValue::Bool(false));
  Put(text, "width", 5);
  Put(text, "value", "a still longer line of text than before");
  EXPECT_EQ(Number(text, "width"), 5);
}

TEST_F(TextObjectsTest, DefaultsAndControls) {
  TTextObject* text = OpenText("value='x'");
  EXPECT_EQ(Text(text, "alignment"), "left");
  EXPECT_EQ(Text(text, "fontStyle"), "[]");
  EXPECT_FALSE(Get(text, "wrap").ToBoolean());
  Put(text, "alignment", "Right");
  // An unknown name leaves the last valid alignment in place. "Right" was accepted despite its
  // capital and reads back in lower case.
  Put(text, "alignment", "sideways");
  EXPECT_EQ(Text(text, "alignment"), "right");
  Put(text, "wrap", scrivel::TJValue::Bool(true));
  EXPECT_TRUE(text->Element()->wordWrap());
  Put(text, "transparency", 128);
  EXPECT_EQ(Number(text, "transparency"), 128);
  EXPECT_NE(text->Element()->graphicsEffect(), nullptr);
  QGraphicsEffect* effect = text->Element()->graphicsEffect();
  Put(text, "transparency", 128);  // unchanged: nothing is redrawn
  EXPECT_EQ(text->Element()->graphicsEffect(), effect);
  Put(text, "visible", scrivel::TJValue::Bool(false));
  // isHidden reports the widget's own hidden state, whereas isVisible would also be false just
  // because a parent is not shown.
  EXPECT_TRUE(text->Element()->isHidden());
}

TEST_F(TextObjectsTest, TextAreaJoinsLinesWithCrLf) {
  TMemoObject* memo = OpenMemo("value='start'");
  // Mixed line ends go in, and the lone LF after "two" comes back as CR LF.
  Put(memo, "value", "one\r\ntwo\nthree");
  EXPECT_EQ(Text(memo, "value"), "one\r\ntwo\r\nthree");
  Put(memo, "value", "");
  type(memo->Element(), "ab");
  press(memo->Element(), Qt::Key_Return, "\r");
  type(memo->Element(), "cd");
  EXPECT_EQ(Text(memo, "value"), "ab\r\ncd");
}

TEST_F(TextObjectsTest, MultiLineOffOnlyStopsEnterFromBreakingLines) {
  TMemoObject* memo = OpenMemo("value='x'");
  Put(memo, "value", "a\r\nb");
  Put(memo, "multiLine", scrivel::TJValue::Bool(false));
  EXPECT_EQ(Text(memo, "value"), "a\r\nb");
  EXPECT_FALSE(Get(memo, "multiLine").ToBoolean());
  // The caret goes to the end so that "c" lands after "b". The Enter press adds no line, which
  // gives "bc", while the break that was already there stays.
  memo->Element()->moveCursor(QTextCursor::End);
  press(memo->Element(), Qt::Key_Return, "\r");
  type(memo->Element(), "c");
  EXPECT_EQ(Text(memo, "value"), "a\r\nbc");
}

TEST_F(TextObjectsTest, TextAreaControls) {
  TMemoObject* memo = OpenMemo("value='x'");
  // A text area wraps by default, unlike a text element.
  EXPECT_TRUE(Get(memo, "wrap").ToBoolean());
  Put(memo, "wrap", scrivel::TJValue::Bool(false));
  EXPECT_FALSE(Get(memo, "wrap").ToBoolean());
  Put(memo, "alignment", "center");
  EXPECT_EQ(Text(memo, "alignment"), "center");
  Put(memo, "fontColor", "#FF0000");
  EXPECT_EQ(Text(memo, "fontColor"), "#FF0000");
  // The style is accepted in lower case and read back in its fixed spelling.
  Put(memo, "fontStyle", "[strikeout]");
  EXPECT_EQ(Text(memo, "fontStyle"), "[StrikeOut]");
}

}  // namespace
}  // namespace tavolin
