/*
 * Checks the translation of Qt keys and modifiers into Windows virtual-key numbers. One
 * parameterised test runs through the table of key cases, each named after its key sequence. A
 * separate test passes a whole QKeyEvent and expects the same 13 for Return as the table does.
 */
#include "platform/virtual_keys.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QKeySequence>

#include "support/case_name.h"

namespace tavolin {
namespace {

struct KeyCase {
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int expected;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "Qt key " << c.qtKey << " modifiers " << c.modifiers.toInt(); }

class VirtualKeyTable : public ::testing::TestWithParam<KeyCase> {};

const auto keyName = [](const ::testing::TestParamInfo<KeyCase>& info) {
  // QKeySequence takes a key and its modifiers combined in one integer.
  const QKeySequence key(info.param.qtKey | info.param.modifiers.toInt());
  return testing::CaseName(info.index, key.toString(QKeySequence::PortableText).toStdString());
};

TEST_P(VirtualKeyTable, GivesTheWindowsNumber) {
  EXPECT_EQ(WindowsVirtualKey(GetParam().qtKey, GetParam().modifiers), GetParam().expected);
}

// Modifiers decide between keys with the same character: an asterisk is 106 on the keypad but 56,
// the 8 key, with Shift. Likewise a shifted exclamation mark gives 49, the 1 key. Qt::Key_unknown
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTable,
    ::testing::Values(KeyCase{Qt::Key_Return, {}, 13}, KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 13},
                    KeyCase{Qt::Key_Escape, {}, 27}, KeyCase{Qt::Key_Space, {}, 32}, KeyCase{Qt::Key_A, {}, 65},
                    KeyCase{Qt::Key_Z, Qt::ShiftModifier, 90}, KeyCase{Qt::Key_0, {}, 48}, KeyCase{Qt::Key_9, {}, 57},
                    KeyCase{Qt::Key_F1, {}, 112}, KeyCase{Qt::Key_F12, {}, 123}, KeyCase{Qt::Key_Left, {}, 37},
                    KeyCase{Qt::Key_Down, {}, 40}, KeyCase{Qt::Key_Delete, {}, 46},
                    KeyCase{Qt::Key_5, Qt::KeypadModifier, 101}, KeyCase{Qt::Key_Asterisk, Qt::KeypadModifier, 106},
                    KeyCase{Qt::Key_Asterisk, Qt::ShiftModifier, 56}, KeyCase{Qt::Key_Exclam, Qt::ShiftModifier, 49},
                    KeyCase{Qt::Key_Colon, Qt::ShiftModifier, 186}, KeyCase{Qt::Key_Minus, {}, 189},
                    KeyCase{Qt::Key_Henkan, {}, 28}, KeyCase{Qt::Key_unknown, {}, 0}),
    keyName);

TEST(WindowsVirtualKey, ReadsKeyEvents) {
  const QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  EXPECT_EQ(WindowsVirtualKey(event), 13);
}

}  // namespace
}  // namespace tavolin
