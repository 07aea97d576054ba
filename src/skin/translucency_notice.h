#pragma once

#include <string>

namespace tavolin {

// The notice that translucent skins need a compositing manager: shown the first time a
// user meets the situation, which a record in their configuration folder remembers.
class TTranslucencyNotice {
 public:
  explicit TTranslucencyNotice(std::string recordFile);
  // The one of the program: `$XDG_CONFIG_HOME/tavolin/notices.config`.
  static TTranslucencyNotice& Program();

  // Shows the notice unless this user has seen it; true when shown.
  bool TellOnce();
  // Shows it again (from the about box).
  static void Show();

 private:
  std::string recordFile_;
  bool told_ = false;
};

// Called when a skin wants opacity or per-pixel alpha: when the display cannot blend
// windows (no compositing manager on X11), tells the user once and returns false, so
// that the window falls back to its mask.
bool TranslucencyAvailable();

}  // namespace tavolin
