/*
 * Answers whether a key or mouse button is down and where the pointer is by asking the X server at
 * each call. Virtual-key numbers are turned into key symbols, those into key codes, and the codes
 * are looked up in the server's key map. Without an X display, keys count as up and the pointer
 * state keeps its defaults.
 */
#include "platform/x11_input_state.h"

#include "platform/x11_display.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <initializer_list>
#include <vector>

namespace tavolin::x11 {
namespace {

// The key symbols that stand for a virtual-key number (any one held down counts).
std::vector<KeySym> keySymsOf(std::int32_t vk) {
  if (vk >= '0' && vk <= '9') return {static_cast<KeySym>(XK_0 + (vk - '0'))};
  // Letters use the lower-case symbol, the one a letter key carries without Shift: 65 becomes
  // XK_a.
  if (vk >= 'A' && vk <= 'Z') return {static_cast<KeySym>(XK_a + (vk - 'A'))};
  if (vk >= 0x60 && vk <= 0x69) return {static_cast<KeySym>(XK_KP_0 + (vk - 0x60))};
  // 0x74 is 4 above 0x70 and so becomes XK_F5.
  if (vk >= 0x70 && vk <= 0x87) return {static_cast<KeySym>(XK_F1 + (vk - 0x70))};
  // 0x10 to 0x12 accept the key on either side, while 0xA0 to 0xA5 name one side only.
  static const struct {
    std::int32_t vk;
    std::initializer_list<KeySym> syms;
  } table[] = {
      {0x08, {XK_BackSpace}},  {0x09, {XK_Tab, XK_ISO_Left_Tab}}, {0x0D, {XK_Return, XK_KP_Enter}},
      {0x10, {XK_Shift_L, XK_Shift_R}},  {0x11, {XK_Control_L, XK_Control_R}},
      {0x12, {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R, XK_ISO_Level3_Shift}}, {0x13, {XK_Pause}},
      {0x14, {XK_Caps_Lock}},  {0x1B, {XK_Escape}},  {0x20, {XK_space}},  {0x21, {XK_Prior, XK_KP_Prior}},
      {0x22, {XK_Next, XK_KP_Next}},  {0x23, {XK_End, XK_KP_End}},  {0x24, {XK_Home, XK_KP_Home}},
      {0x25, {XK_Left, XK_KP_Left}},  {0x26, {XK_Up, XK_KP_Up}},  {0x27, {XK_Right, XK_KP_Right}},
      {0x28, {XK_Down, XK_KP_Down}},  {0x2C, {XK_Print}},  {0x2D, {XK_Insert, XK_KP_Insert}},
      {0x2E, {XK_Delete, XK_KP_Delete}},  {0x5B, {XK_Super_L}},  {0x5C, {XK_Super_R}},  {0x5D, {XK_Menu}},
      {0x6A, {XK_KP_Multiply}},  {0x6B, {XK_KP_Add}},  {0x6D, {XK_KP_Subtract}},  {0x6E, {XK_KP_Decimal}},
      {0x6F, {XK_KP_Divide}},  {0x90, {XK_Num_Lock}},  {0x91, {XK_Scroll_Lock}},  {0xA0, {XK_Shift_L}},
      {0xA1, {XK_Shift_R}},  {0xA2, {XK_Control_L}},  {0xA3, {XK_Control_R}},  {0xA4, {XK_Alt_L}},
      {0xA5, {XK_Alt_R}},  {0xBA, {XK_semicolon}},  {0xBB, {XK_equal}},  {0xBC, {XK_comma}},
      {0xBD, {XK_minus}},  {0xBE, {XK_period}},  {0xBF, {XK_slash}},  {0xC0, {XK_grave}},
      {0xDB, {XK_bracketleft}},  {0xDC, {XK_backslash}},  {0xDD, {XK_bracketright}},  {0xDE, {XK_apostrophe}},
  };
  for (const auto& entry : table) {
    if (entry.vk == vk) return entry.syms;
  }
  // With no symbols to test, KeyDown reports an unlisted number as not held.
  return {};
}

}  // namespace

bool TX11InputState::KeyDown(std::int32_t virtualKey) const {
  Display* display = AppDisplay();
  if (!display) return false;
  // The mouse buttons have virtual-key numbers too.
  const scrivel::TPointerState pointer = Pointer();
  if (virtualKey == 0x01) return pointer.left;
  if (virtualKey == 0x02) return pointer.right;
  if (virtualKey == 0x04) return pointer.middle;
  // One bit for each of 256 key codes.
  char keys[32];
  XQueryKeymap(display, keys);
  for (KeySym sym : keySymsOf(virtualKey)) {
    // Code 0 means that no key of the current keyboard mapping produces the symbol, so it is
    // skipped.
    const KeyCode code = sym ? XKeysymToKeycode(display, sym) : 0;
    // Key code 38 is bit 6 of byte 4.
    if (code && (keys[code / 8] & (1 << (code % 8)))) return true;
  }
  return false;
}

scrivel::TPointerState TX11InputState::Pointer() const {
  scrivel::TPointerState state;
  Display* display = AppDisplay();
  if (!display) return state;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int mask = 0;
  // Fails when the pointer is on another screen than this root window; the buttons then keep their
  // defaults too.
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask)) {
    return state;
  }
  state.x = rootX;
  state.y = rootY;
  state.left = mask & Button1Mask;
  // X numbers the middle button 2 and the right one 3.
  state.middle = mask & Button2Mask;
  state.right = mask & Button3Mask;
  return state;
}

// Created on the first call and shared from then on; the reference stays valid until the program's
// static objects are destroyed.
const TX11InputState& SystemInputState() {
  static const TX11InputState state;
  return state;
}

}  // namespace tavolin::x11
