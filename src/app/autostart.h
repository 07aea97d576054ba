#pragma once
// Starting Tavolin at login: the freedesktop.org autostart entry
// `$XDG_CONFIG_HOME/autostart/tavolin.desktop`, which desktop sessions run when the user
// logs in.

#include <string>
#include <vector>

namespace tavolin {

class TAutostart {
 public:
  // `entryFile` is the autostart entry's path (UTF-8); `command` the program and the
  // arguments it is started with.
  TAutostart(std::string entryFile, std::vector<std::string> command);

  // The entry of the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
  static std::string EntryFile(const std::string& xdgConfigHome, const std::string& userHome);

  bool Enabled() const;
  // Writes or removes the entry. Throws std::system_error naming the file when that fails.
  void Set(bool on) const;
  // The entry's text.
  std::string Entry() const;

 private:
  std::string entryFile_;
  std::vector<std::string> command_;
};

}  // namespace tavolin
