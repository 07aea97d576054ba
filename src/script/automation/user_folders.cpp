/*
 * Finds the folders that scripts ask for by name, using environment variables and the
 * user-dirs.dirs file. SpecialFolder looks the name up in a table whose entries call UserDirectory
 * or XdgHome, or give a fixed path. Paths are put together first and converted to the code page as
 * the last step. Nothing is cached, so each lookup reads the environment, and where needed the
 * file, anew.
 */
#include "script/automation/user_folders.h"

#include <cstdlib>
#include <fstream>

#include "script/automation/table_server.h"
#include "script/core/code_page.h"

namespace scrivel::automation {
namespace {

std::string Environment(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string; unset and empty
  // look the same to callers.
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Home() { return Environment("HOME"); }

std::string XdgHome(const char* variable, const char* fallback) {
  const std::string value = Environment(variable);
  // The fallback is relative to the home folder and begins with a slash: with HOME as /home/me,
  // "/.config" gives /home/me/.config.
  return value.empty() ? Home() + fallback : value;
}

// The entry XDG_<key>_DIR of user-dirs.dirs, with $HOME expanded; `fallback` below the
// home folder when the file does not name it.
std::string UserDirectory(std::string_view key, const char* fallback) {
  std::ifstream in(XdgHome("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + std::string(key) + "_DIR=";
  // A file that cannot be opened yields no lines, so the fallback below applies. The first
  // matching entry wins.
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Only a leading $HOME is replaced, and substr(5) skips its five characters: "$HOME/Desktop"
    // becomes /home/me/Desktop.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    return value;
  }
  return Home() + fallback;
}

}  // namespace

std::string TemporaryFolder() {
  const std::string tmp = Environment("TMPDIR");
  return codepage::fromUtf8(tmp.empty() ? "/tmp" : tmp);
}

std::string SpecialFolder(std::string_view name) {
  struct Entry {
    const char* name;
    std::string (*folder)();
  };
  // The entries are functions, so only the folder asked for is worked out. Several names share one
  // folder where no separate counterpart is used.
  static const Entry entries[] = {
      {"Desktop", [] { return UserDirectory("DESKTOP", "/Desktop"); }},
      {"AllUsersDesktop", [] { return UserDirectory("DESKTOP", "/Desktop"); }},
      {"MyDocuments", [] { return UserDirectory("DOCUMENTS", "/Documents"); }},
      {"Templates", [] { return UserDirectory("TEMPLATES", "/Templates"); }},
      {"AppData", [] { return XdgHome("XDG_CONFIG_HOME", "/.config"); }},
      {"Startup", [] { return XdgHome("XDG_CONFIG_HOME", "/.config") + "/autostart"; }},
      {"AllUsersStartup", [] { return XdgHome("XDG_CONFIG_HOME", "/.config") + "/autostart"; }},
      {"Programs", [] { return XdgHome("XDG_DATA_HOME", "/.local/share") + "/applications"; }},
      {"StartMenu", [] { return XdgHome("XDG_DATA_HOME", "/.local/share") + "/applications"; }},
      {"AllUsersPrograms", [] { return std::string("/usr/share/applications"); }},
      {"AllUsersStartMenu", [] { return std::string("/usr/share/applications"); }},
      {"Fonts", [] { return XdgHome("XDG_DATA_HOME", "/.local/share") + "/fonts"; }},
  };
  for (const Entry& e : entries) {
    if (EqualsIgnoringCase(e.name, name)) return codepage::fromUtf8(e.folder());
  }
  return {};
}

}  // namespace scrivel::automation
