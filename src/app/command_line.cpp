/*
 * Turns the argument list into one TCommandLine in a single pass from left to right. Each option
 * takes its values by advancing the index, so a value is not looked at again as an option or a
 * skin. Options that choose a mode go through setMode, plain arguments are collected as skins to
 * open, and the first mistake ends the pass with StartMode::Invalid and a reason. Nothing is
 * opened or checked on disk here.
 */
#include "app/command_line.h"

#include <array>
#include <string_view>

#include "app/skin_package.h"

namespace tavolin {

namespace {

// Qt's own options, left to QApplication; the first group takes a value.
constexpr std::array<std::string_view, 10> kQtOptionsWithValue{
    "-platform", "-display", "-style", "-stylesheet", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowtitle", "-qwindowicon", "-session"};
// These stand alone. An option that takes a value must be in the list above instead, or its value
// would be read as a skin file.
constexpr std::array<std::string_view, 4> kQtSwitches{"-reverse", "-sync", "-nograb", "-dograb"};

// The size is a template parameter so that both lists, which differ in length, can be searched.
// Only the whole argument matches, not a prefix.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& options, std::string_view argument) {
  for (std::string_view option : options)
    if (argument == option) return true;
  return false;
}

}  // namespace

const char* HelpText() {
  return "Usage: tavolin [--home DIR] [--log] [SKIN.xml...]\n"
         "       tavolin --print-script SKIN.xml\n"
         "       tavolin --render SKIN.xml OUT.png [--after MS] [--stored-settings] [--log]\n"
         "       tavolin --check SKIN.xml|DIR...\n"
         "       tavolin --pack DIR [OUT.tvskin]\n"
         "       tavolin [--install] FILE.tvskin\n"
         "\n"
         "Tavolin shows desktop widgets (skins) from the notification area. Skin files given\n"
         "are opened; when Tavolin already runs with the same configuration, they are opened\n"
         "there and this command ends.\n"
         "\n"
         "  --home DIR               keep the configuration in DIR and look for skins in DIR/skin\n"
         "                           (default: $TAVOLIN_HOME, else the program's directory)\n"
         "  --print-script SKIN.xml  load the skin without showing it and print its generated script\n"
         "  --render SKIN.xml OUT.png  open the skin without a display, run its script, and write\n"
         "                           what the window shows as a PNG with alpha\n"
         "  --after MS               with --render: process events for MS milliseconds first\n"
         "  --stored-settings        with --render: use the position, font and setting values\n"
         "                           stored beside the skin instead of the skin's own\n"
         "  --check SKIN.xml|DIR...  report every problem of the skins (every skin below a folder) as\n"
         "                           file:line: severity: text; exit 1 when there are errors\n"
         "  --pack DIR [OUT.tvskin]  pack the skin folder DIR into one file for sharing (a manifest\n"
         "                           from DIR/manifest.json, a preview from DIR/preview.png or rendered)\n"
         "  --install FILE.tvskin    show what the skin package holds, then unpack it into your skin\n"
         "                           folder and open it\n"
         "  --log                    write every error report and everything skin scripts print\n"
         "                           to stderr, each line behind the skin file's name\n"
         "  --version                show the version\n"
         "  --help                   show this help\n"
         "\n"
         "Qt's options (-platform NAME, -display NAME, -style NAME, ...) are passed on to Qt.\n"
         "Exit status: 0, 1 when a skin does not load, 2 for a usage error or without a display.\n";
}

// Expects the arguments without the program's name, since the first element is already read as an
// option or a skin. An empty list gives StartMode::Run with no skins.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine line;
  // Overrides whatever mode was set before, even Help: "--help --bogus" ends as Invalid. The
  // result is a copy of `line`, so values parsed up to then are still in it.
  auto invalid = [&](std::string why) {
    line.mode = StartMode::Invalid;
    line.error = std::move(why);
    return line;
  };
  // Help and Version stay once chosen. Among the other modes the last one wins, while the fields
  // filled by earlier ones keep their values.
  auto setMode = [&](StartMode mode) {
    if (line.mode != StartMode::Help && line.mode != StartMode::Version) line.mode = mode;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Tells only that another argument follows; that argument is taken as the value even when it
    // begins with a dash.
    bool hasValue = i + 1 < arguments.size();
    if (argument == "--help" || argument == "-h") {
      line.mode = StartMode::Help;
    } else if (argument == "--version") {
      // Help outranks Version in either order: "--version --help" and "--help --version" both show
      // the help.
      if (line.mode != StartMode::Help) line.mode = StartMode::Version;
    } else if (argument == "--home") {
      if (!hasValue) return invalid("--home needs a directory");
      line.home = arguments[++i];
    } else if (argument == "--print-script") {
      if (!hasValue) return invalid("--print-script needs a skin file");
      line.skinFile = arguments[++i];
      setMode(StartMode::PrintScript);
    } else if (argument == "--render") {
      // Two values are needed. For "--render a.xml" alone, i is 0 and the size 2, so 0 + 2 >= 2
      // reports the missing PNG file.
      if (i + 2 >= arguments.size()) return invalid("--render needs a skin file and a PNG file");
      line.skinFile = arguments[++i];
      line.pngFile = arguments[++i];
      setMode(StartMode::Render);
    } else if (argument == "--check") {
      while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) line.checkPaths.push_back(arguments[++i]);
      // The loop takes arguments up to the next one with a dash: "--check a.xml b --log" checks
      // a.xml and b, and --log is then parsed as usual.
      if (line.checkPaths.empty()) return invalid("--check needs a skin file or folder");
      setMode(StartMode::Check);
    } else if (argument == "--pack") {
      if (!hasValue) return invalid("--pack needs a skin folder");
      line.packDir = arguments[++i];
      // The output file is optional, so whatever follows DIR without a leading dash is taken as
      // it. When it is left out, packageFile is not touched.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) line.packageFile = arguments[++i];
      setMode(StartMode::Pack);
    } else if (argument == "--install") {
      if (!hasValue) return invalid("--install needs a skin package");
      line.packageFile = arguments[++i];
      setMode(StartMode::Install);
    } else if (argument.ends_with(kSkinPackageExtension) && !argument.starts_with("-")) {
      // How the desktop opens a package: the file alone.
      line.packageFile = argument;
      setMode(StartMode::Install);
    } else if (argument == "--log") {
      line.log = true;
    } else if (argument == "--stored-settings") {
      line.storedSettings = true;
    } else if (argument == "--after") {
      if (!hasValue) return invalid("--after needs milliseconds");
      const std::string& value = arguments[++i];
      const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
      // Nine digits are at most 999999999, which fits a 32-bit int, so std::stoi below cannot
      // throw. The digit test has already ruled out signs, blanks and units such as "5s".
      if (!digits || value.size() > 9) return invalid("--after needs milliseconds, not '" + value + "'");
      line.afterMs = std::stoi(value);
    } else if (listed(kQtOptionsWithValue, argument)) {
      if (!hasValue) return invalid(argument + " needs a value");
      // Every option of this group is left to Qt, but these two values are also kept for the
      // program's own use.
      if (argument == "-platform") line.platform = arguments[i + 1];
      if (argument == "-display") line.display = arguments[i + 1];
      // Steps over the value; otherwise "xcb" in "-platform xcb" would end up among the skins to
      // open.
      ++i;
    } else if (listed(kQtSwitches, argument)) {
      continue;
    } else if (argument.starts_with("-")) {
      // Has to come after all known options, because it catches everything that still begins with
      // a dash.
      return invalid("unknown option '" + argument + "'");
    } else {
      // Leaves the mode alone, so skins given without a mode option are opened under
      // StartMode::Run.
      line.openSkins.push_back(argument);
    }
  }
  return line;
}

}  // namespace tavolin
