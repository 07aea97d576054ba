#pragma once
// The options of the tavolin command.

#include <string>
#include <vector>

namespace tavolin {

enum class StartMode { Run, Help, Version, PrintScript, Render, Check, Pack, Install, Invalid };

struct TCommandLine {
  StartMode mode = StartMode::Run;
  std::string home;        // --home DIR
  std::string skinFile;    // --print-script SKIN.xml, --render SKIN.xml OUT.png
  std::string pngFile;     // --render SKIN.xml OUT.png
  std::vector<std::string> openSkins;   // SKIN.xml ...: opened, in the running Tavolin if there is one
  std::vector<std::string> checkPaths;  // --check SKIN.xml|DIR...
  std::string packDir;     // --pack DIR [OUT.tvskin]
  std::string packageFile; // --pack's OUT.tvskin; --install FILE.tvskin (or FILE.tvskin alone)
  int afterMs = 0;         // --after MS
  bool log = false;        // --log: skin scripts' reports and output on stderr
  bool storedSettings = false;  // --stored-settings: --render reads the skin's stores
  std::string error;       // why the arguments are invalid
  std::string platform;    // Qt's -platform NAME
  std::string display;     // Qt's -display NAME
};

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
const char* HelpText();

}  // namespace tavolin
