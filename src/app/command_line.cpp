#include "app/command_line.h"

namespace tavolin {

const char* HelpText() {
  return "Usage: tavolin [--home DIR]\n"
         "       tavolin --print-script SKIN.xml\n"
         "\n"
         "Tavolin shows desktop widgets (skins) from the notification area.\n"
         "\n"
         "  --home DIR               keep the configuration in DIR and look for skins in DIR/skin\n"
         "                           (default: $TAVOLIN_HOME, else the program's directory)\n"
         "  --print-script SKIN.xml  load the skin without showing it and print its generated script\n"
         "  --help                   show this help\n";
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  auto invalid = [&](std::string why) {
    line.mode = StartMode::Invalid;
    line.error = std::move(why);
    return line;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    if (argument == "--help" || argument == "-h") {
      line.mode = StartMode::Help;
    } else if (argument == "--home") {
      if (!hasValue) return invalid("--home needs a directory");
      line.home = arguments[++i];
    } else if (argument == "--print-script") {
      if (!hasValue) return invalid("--print-script needs a skin file");
      line.skinFile = arguments[++i];
      if (line.mode != StartMode::Help) line.mode = StartMode::PrintScript;
    } else if (argument.starts_with("-")) {
      // Qt's own options (-platform, -style, ...) are left to Qt.
      if (argument == "-platform" || argument == "-style" || argument == "-display") ++i;
    } else {
      return invalid("unexpected argument '" + argument + "'");
    }
  }
  return line;
}

}  // namespace tavolin
