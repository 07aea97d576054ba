#pragma once
// The message-box flag word scripts pass to `msgBox` (the Windows MB_* values) and the
// answer numbers they get back, decoded once for every host-services implementation.

#include <cstdint>
#include <string>
#include <vector>

namespace scrivel {

enum class MessageAnswer : std::int32_t {
  Ok = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  TryAgain = 10,
  Continue = 11,
};

enum class MessageIcon { None, Error, Question, Warning, Information };

struct MessageBoxStyle {
  std::vector<MessageAnswer> buttons;  // in the order they are shown
  MessageIcon icon = MessageIcon::None;
  std::size_t defaultButton = 0;  // index into buttons
  // What closing the box without a button gives (also a terminal without input).
  MessageAnswer cancelAnswer = MessageAnswer::Ok;
  // Whether Escape and the window's close button may end the box.
  bool closable = true;
};

inline constexpr std::int32_t kAlertFlags = 0x30;    // warning icon, OK
inline constexpr std::int32_t kConfirmFlags = 0x21;  // question icon, OK and Cancel

MessageBoxStyle decodeMessageBoxFlags(std::int32_t flags);
// The button caption in the code page ("OK", "キャンセル", "はい(&Y)", …).
std::string messageButtonCaption(MessageAnswer answer);

}  // namespace scrivel
