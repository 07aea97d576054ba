#include "app/autostart.h"

#include <filesystem>
#include <system_error>

#include "app/atomic_file.h"

namespace tavolin {

namespace {

// An argument of the Exec key: quoted when it holds anything but plain characters, with
// the quoting rule's escapes, then the string escape of desktop entry values on top.
std::string execArgument(const std::string& argument) {
  bool plain = !argument.empty() && argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos;
  if (plain) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    switch (c) {
      case '\\': quoted += R"(\\\\)"; break;  // escaped for the quotes, then for the string value
      case '"':
      case '`':
      case '$': quoted += R"(\\)"; quoted += c; break;
      case '%': quoted += "%%"; break;  // a field code otherwise
      case '\n': quoted += R"(\n)"; break;  // a line break would end the key
      default: quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

TAutostart::TAutostart(std::string entryFile, std::vector<std::string> command)
    : entryFile_(std::move(entryFile)), command_(std::move(command)) {}

std::string TAutostart::EntryFile(const std::string& xdgConfigHome, const std::string& userHome) {
  const std::string config = !xdgConfigHome.empty() ? xdgConfigHome : userHome + "/.config";
  return config + "/autostart/tavolin.desktop";
}

bool TAutostart::Enabled() const {
  std::error_code ignored;
  return std::filesystem::exists(entryFile_, ignored);
}

std::string TAutostart::Entry() const {
  std::string exec;
  for (const std::string& argument : command_) exec += (exec.empty() ? "" : " ") + execArgument(argument);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tavolin\n"
         "Comment=Desktop widgets from the notification area\n"
         "Exec=" + exec + "\n"
         "Icon=tavolin\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

void TAutostart::Set(bool on) const {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!on) {
    fs::remove(entryFile_, error);
    if (error) throw std::system_error(error, entryFile_);
    return;
  }
  fs::create_directories(fs::path(entryFile_).parent_path(), error);
  if (error) throw std::system_error(error, fs::path(entryFile_).parent_path().string());
  writeFileAtomically(entryFile_, Entry());
}

}  // namespace tavolin
