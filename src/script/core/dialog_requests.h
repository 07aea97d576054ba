#pragma once
// What the global object's dialogs ask the host to show, and what comes back. Texts are
// in the process code page; captions are already resolved (an empty one became the
// application title). The sizes are client-area sizes in pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/core/message_box_style.h"

namespace scrivel {

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  std::int32_t flags = 0;  // the message-box flag word, see message_box_style.h
};

struct PromptRequest {
  static constexpr int kClientWidth = 492;
  static constexpr int kClientHeight = 73;
  std::string text;
  std::string defaultText;
  unsigned char passwordChar = 0;  // shown for each typed character when nonzero
  std::string caption;
  int clientWidth = kClientWidth;
};

struct TextAreaRequest {
  static constexpr int kClientWidth = 492;
  static constexpr int kClientHeight = 275;
  std::string text;
  std::string initialText;  // the memo's starting content
  std::string caption;
  int clientWidth = kClientWidth;
  int clientHeight = kClientHeight;
};

struct CheckListRequest {
  static constexpr int kClientWidth = 416;
  static constexpr int kClientHeight = 243;
  std::string caption;
  std::string text;
  std::vector<std::string> items;
  std::vector<bool> checked;  // one per item
  int index = 0;              // the item selected when the dialog opens
  int clientWidth = kClientWidth;
  int clientHeight = kClientHeight;
};

struct CheckListResult {
  bool accepted = false;
  std::vector<bool> checked;  // meaningful when accepted
  int index = -1;             // the selected item when the dialog closed, -1 for none
};

// The file and folder choosers of the Dialog object. `filter` alternates descriptions and
// pattern lists joined by "|" ("Text files|*.txt;*.log|All|*.*"); empty: every file.
struct FileDialogRequest {
  enum class Kind : std::uint8_t { Open, OpenMany, Save, Folder };
  Kind kind = Kind::Open;
  std::string title;
  std::string initialPath;  // a file name, or the start folder of a folder chooser
  std::string filter;
};

// Dialog sizes given by a script: a positive value becomes at least 200, else the default.
inline int dialogExtent(std::int32_t requested, int fallback) {
  if (requested <= 0) return fallback;
  return requested < 200 ? 200 : requested;
}

}  // namespace scrivel
