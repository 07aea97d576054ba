/*
 * Turns the packed message-box flag word into buttons, icon, default button and closing answer,
 * and gives each answer its caption in the code page. Each hex digit of the word is decoded on its
 * own, so an unknown value in one leaves the others intact.
 */
#include "script/core/message_box_style.h"

#include "script/core/code_page.h"

#include <algorithm>

namespace scrivel {

MessageBoxStyle decodeMessageBoxFlags(std::int32_t flags) {
  using A = MessageAnswer;
  MessageBoxStyle style;
  switch (flags & 0xF) {
    case 1: style.buttons = {A::Ok, A::Cancel}; style.cancelAnswer = A::Cancel; break;
    // No Cancel button here, nor in case 4, so Escape and the close button are turned off;
    // cancelAnswer still holds an answer for a box that ends without input.
    case 2: style.buttons = {A::Abort, A::Retry, A::Ignore}; style.cancelAnswer = A::Abort; style.closable = false; break;
    case 3: style.buttons = {A::Yes, A::No, A::Cancel}; style.cancelAnswer = A::Cancel; break;
    case 4: style.buttons = {A::Yes, A::No}; style.cancelAnswer = A::No; style.closable = false; break;
    case 5: style.buttons = {A::Retry, A::Cancel}; style.cancelAnswer = A::Cancel; break;
    case 6: style.buttons = {A::Cancel, A::TryAgain, A::Continue}; style.cancelAnswer = A::Cancel; break;
    default: style.buttons = {A::Ok}; style.cancelAnswer = A::Ok; break;
  }
  switch (flags & 0xF0) {
    case 0x10: style.icon = MessageIcon::Error; break;
    case 0x20: style.icon = MessageIcon::Question; break;
    case 0x30: style.icon = MessageIcon::Warning; break;
    case 0x40: style.icon = MessageIcon::Information; break;
    default: break;
  }
  // Clamped so that the index always names a button: 0x304 asks for button 3 of Yes and No and
  // gets 1.
  style.defaultButton = std::min<std::size_t>((flags >> 8) & 0xF, style.buttons.size() - 1);
  return style;
}

std::string messageButtonCaption(MessageAnswer answer) {
  const char* utf8 = "OK";
  switch (answer) {
    case MessageAnswer::Ok: utf8 = "OK"; break;
    case MessageAnswer::Cancel: utf8 = "キャンセル"; break;
    case MessageAnswer::Abort: utf8 = "中止(&A)"; break;
    case MessageAnswer::Retry: utf8 = "再試行(&R)"; break;
    case MessageAnswer::Ignore: utf8 = "無視(&I)"; break;
    case MessageAnswer::Yes: utf8 = "はい(&Y)"; break;
    case MessageAnswer::No: utf8 = "いいえ(&N)"; break;
    case MessageAnswer::TryAgain: utf8 = "再実行(&T)"; break;
    case MessageAnswer::Continue: utf8 = "続行(&C)"; break;
  }
  return codepage::fromUtf8(utf8);
}

}  // namespace scrivel
