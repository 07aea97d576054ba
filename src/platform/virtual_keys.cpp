/*
 * Translates Qt key codes into Windows virtual-key numbers. Keypad keys are tried first, then the
 * contiguous ranges of letters, digits and function keys, and last a table of single keys. The
 * translation depends only on its arguments and the constant tables, and 0 stands for a key
 * without a number.
 */
#include "platform/virtual_keys.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace tavolin {
namespace {

// Several Qt keys may share one number, as Return and Enter do with 13, so the tables can be read
// only from Qt to Windows.
struct KeyNumber {
  int qtKey;
  int virtualKey;
};

// Keys whose number does not follow from a contiguous range. Shifted symbols carry the
// number of the key that produces them on a US layout, as Windows reports them.
constexpr std::array kKeyTable{
    KeyNumber{Qt::Key_Backspace, 8},      KeyNumber{Qt::Key_Tab, 9},
    KeyNumber{Qt::Key_Backtab, 9},        KeyNumber{Qt::Key_Clear, 12},
    KeyNumber{Qt::Key_Return, 13},        KeyNumber{Qt::Key_Enter, 13},
    KeyNumber{Qt::Key_Shift, 16},         KeyNumber{Qt::Key_Control, 17},
    KeyNumber{Qt::Key_Alt, 18},           KeyNumber{Qt::Key_AltGr, 18},
    KeyNumber{Qt::Key_Pause, 19},         KeyNumber{Qt::Key_CapsLock, 20},
    KeyNumber{Qt::Key_Kana_Lock, 21},     KeyNumber{Qt::Key_Kanji, 25},
    KeyNumber{Qt::Key_Escape, 27},        KeyNumber{Qt::Key_Henkan, 28},
    KeyNumber{Qt::Key_Muhenkan, 29},      KeyNumber{Qt::Key_Space, 32},
    KeyNumber{Qt::Key_PageUp, 33},        KeyNumber{Qt::Key_PageDown, 34},
    KeyNumber{Qt::Key_End, 35},           KeyNumber{Qt::Key_Home, 36},
    KeyNumber{Qt::Key_Left, 37},          KeyNumber{Qt::Key_Up, 38},
    KeyNumber{Qt::Key_Right, 39},         KeyNumber{Qt::Key_Down, 40},
    KeyNumber{Qt::Key_Select, 41},        KeyNumber{Qt::Key_Printer, 42},
    KeyNumber{Qt::Key_Execute, 43},       KeyNumber{Qt::Key_Print, 44},
    KeyNumber{Qt::Key_SysReq, 44},        KeyNumber{Qt::Key_Insert, 45},
    KeyNumber{Qt::Key_Delete, 46},        KeyNumber{Qt::Key_Help, 47},
    KeyNumber{Qt::Key_Exclam, 49},        KeyNumber{Qt::Key_At, 50},
    KeyNumber{Qt::Key_NumberSign, 51},    KeyNumber{Qt::Key_Dollar, 52},
    KeyNumber{Qt::Key_Percent, 53},       KeyNumber{Qt::Key_AsciiCircum, 54},
    KeyNumber{Qt::Key_Ampersand, 55},     KeyNumber{Qt::Key_Asterisk, 56},
    KeyNumber{Qt::Key_ParenLeft, 57},     KeyNumber{Qt::Key_ParenRight, 48},
    KeyNumber{Qt::Key_Meta, 91},          KeyNumber{Qt::Key_Super_L, 91},
    KeyNumber{Qt::Key_Super_R, 92},       KeyNumber{Qt::Key_Menu, 93},
    KeyNumber{Qt::Key_Sleep, 95},         KeyNumber{Qt::Key_NumLock, 144},
    KeyNumber{Qt::Key_ScrollLock, 145},   KeyNumber{Qt::Key_Back, 166},
    KeyNumber{Qt::Key_Forward, 167},      KeyNumber{Qt::Key_Refresh, 168},
    KeyNumber{Qt::Key_Stop, 169},         KeyNumber{Qt::Key_Search, 170},
    KeyNumber{Qt::Key_Favorites, 171},    KeyNumber{Qt::Key_HomePage, 172},
    KeyNumber{Qt::Key_VolumeMute, 173},   KeyNumber{Qt::Key_VolumeDown, 174},
    KeyNumber{Qt::Key_VolumeUp, 175},     KeyNumber{Qt::Key_MediaNext, 176},
    KeyNumber{Qt::Key_MediaPrevious, 177}, KeyNumber{Qt::Key_MediaStop, 178},
    KeyNumber{Qt::Key_MediaPlay, 179},    KeyNumber{Qt::Key_MediaTogglePlayPause, 179},
    KeyNumber{Qt::Key_LaunchMail, 180},   KeyNumber{Qt::Key_Semicolon, 186},
    KeyNumber{Qt::Key_Colon, 186},        KeyNumber{Qt::Key_Equal, 187},
    KeyNumber{Qt::Key_Plus, 187},         KeyNumber{Qt::Key_Comma, 188},
    KeyNumber{Qt::Key_Less, 188},         KeyNumber{Qt::Key_Minus, 189},
    KeyNumber{Qt::Key_Underscore, 189},   KeyNumber{Qt::Key_Period, 190},
    KeyNumber{Qt::Key_Greater, 190},      KeyNumber{Qt::Key_Slash, 191},
    KeyNumber{Qt::Key_Question, 191},     KeyNumber{Qt::Key_QuoteLeft, 192},
    KeyNumber{Qt::Key_AsciiTilde, 192},   KeyNumber{Qt::Key_BracketLeft, 219},
    KeyNumber{Qt::Key_BraceLeft, 219},    KeyNumber{Qt::Key_Backslash, 220},
    KeyNumber{Qt::Key_Bar, 220},          KeyNumber{Qt::Key_yen, 220},
    KeyNumber{Qt::Key_BracketRight, 221}, KeyNumber{Qt::Key_BraceRight, 221},
    KeyNumber{Qt::Key_Apostrophe, 222},   KeyNumber{Qt::Key_QuoteDbl, 222},
    KeyNumber{Qt::Key_Eisu_toggle, 240},  KeyNumber{Qt::Key_Hiragana_Katakana, 242},
    KeyNumber{Qt::Key_Zenkaku_Hankaku, 243},
};

// Keys typed on the numeric keypad have numbers of their own.
constexpr std::array kKeypadTable{
    KeyNumber{Qt::Key_Asterisk, 106}, KeyNumber{Qt::Key_Plus, 107},
    KeyNumber{Qt::Key_Comma, 108},    KeyNumber{Qt::Key_Minus, 109},
    KeyNumber{Qt::Key_Period, 110},   KeyNumber{Qt::Key_Slash, 111},
};

// Searches from the front and returns the first match. 0 can mean "not found" because no entry in
// either table carries it. The size is a template parameter so that both tables, which differ in
// length, share this code.
template <std::size_t N>
int Lookup(const std::array<KeyNumber, N>& table, int qtKey) {
  for (const KeyNumber& entry : table) {
    if (entry.qtKey == qtKey) return entry.virtualKey;
  }
  return 0;
}

}  // namespace

// The keypad test has to come first, since Qt gives a keypad key the same code as its counterpart
// on the main block and tells them apart only by the modifier. Key_5 gives 53 from the main block
// but 101 from the keypad; Key_Period gives 190 or 110.
int WindowsVirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    // Keypad keys missing from this table fall through to the general rules: Enter still gives 13,
    // and the keypad's Left arrow gives 37.
    if (int number = Lookup(kKeypadTable, qtKey)) return number;
  }
  // Qt's codes for letters are the upper-case ASCII values, which are also the Windows numbers, so
  // Key_A returns 65 whether or not Shift is held.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
  // The same holds for digits: Key_0 to Key_9 are 48 to 57.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  // F1 to F24 are consecutive on both sides, so the distance from F1 carries over: F5 gives 112 +
  // 4 = 116, and F24 gives 135.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  // Shifted keys that Qt reports under a code of their own are resolved here: Key_Exclam gives 49,
  // the same as Key_1, and Key_Backtab gives 9, the same as Key_Tab.
  return Lookup(kKeyTable, qtKey);
}

// Passes the modifiers along because they hold the keypad flag; the key code alone would turn a
// keypad 5 into a main-block 5.
int WindowsVirtualKey(const QKeyEvent& event) {
  return WindowsVirtualKey(event.key(), event.modifiers());
}

}  // namespace tavolin
